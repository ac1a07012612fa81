#pragma once

#include <QString>

// The caption of the setup window's font sample (`lblsample`): the display font last picked, or
// "Sample" while none is. The font panel writes it; the grid's cell editors read it. It is left
// empty while the stored user font is not installed, so that the editors keep their own font.
class DisplayFontSample
{
public:
    static QString caption();
    static void setCaption(const QString &caption);
    // The font name the caption stands for, or empty while no font is chosen.
    static QString chosenFont();
};
