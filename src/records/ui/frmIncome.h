#pragma once

#include "shell/ui/ChromeWindow.h"

class LinkLabel;
class QFrame;
class QLabel;

// The setup window: incomes and expenses, the balance adjustment and the display font. Its
// panels stand on the window's chrome; at most one is shown at a time.
class frmIncome : public ChromeWindow
{
    Q_OBJECT

public:
    explicit frmIncome(Penvara &app);

    // The keyboard-layout panel and the font panel.
    QFrame *frmkeyboard = nullptr;
    QFrame *languageframe = nullptr;
    LinkLabel *English1 = nullptr;
    LinkLabel *Russian1 = nullptr;
    LinkLabel *Russian2 = nullptr;
    QLabel *lblsample = nullptr;

    QString helpTopic() const override;

    // Applies the user's display font from settings rows 6 and 7 to the name and note boxes
    // and lists of the setup and transactions windows.
    void LOADFONTS();
    // Shows the keyboard-layout links named (their font files were found and added).
    void showLayoutLinks(const QStringList &links);
    // The adjust panel, when the window has one; its help topic wins over the menu's.
    virtual bool adjustPanelShown() const { return false; }
};
