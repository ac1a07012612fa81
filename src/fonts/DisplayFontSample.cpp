/*
 * Keeps the font sample's caption in one function-local static string, starting as "Sample", which
 * the static members read and replace.
 */
#include "fonts/DisplayFontSample.h"

namespace {
QString &storedCaption()
{
    static QString caption = QStringLiteral("Sample");
    return caption;
}
} // namespace

QString DisplayFontSample::caption()
{
    return storedCaption();
}

void DisplayFontSample::setCaption(const QString &caption)
{
    storedCaption() = caption;
}

QString DisplayFontSample::chosenFont()
{
    const QString &c = storedCaption();
    // An empty caption and the "Sample" placeholder both mean that no font is chosen.
    return c.isEmpty() || c == QLatin1String("Sample") ? QString() : c;
}
