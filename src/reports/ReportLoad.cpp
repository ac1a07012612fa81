/*
 * Turns the result of loading a data file into a grid into the message the user sees before the
 * program ends, or into nothing when the file loaded whole and begins with the settings rows.
 * load() maps each ListLoadResult to a phrase, then builds the message from invalidFormatText()
 * and the file's native path.
 */
#include "reports/ReportLoad.h"

#include "grid/List.h"
#include "shell/DataGridLayout.h"

#include <QDir>

std::optional<QString> ReportLoad::load(List &grid, const QString &dataFile)
{
    QString what;
    switch (grid.OpenFile(dataFile)) {
    case ListLoadResult::Missing:
        what = QStringLiteral("is missing");
        break;
    case ListLoadResult::Unreadable:
        what = QStringLiteral("could not be read");
        break;
    case ListLoadResult::NotOpened:
        what = QStringLiteral("could not be opened (") + qt_error_string(grid.lastOpenError()) +
               QLatin1Char(')');
        break;
    case ListLoadResult::PasswordRefused:
        what = QStringLiteral("asks for a password that was not given");
        break;
    case ListLoadResult::Loaded:
        // A file that loads can still fail; damage is checked before the signature, so a damaged
        // file never gets the settings-rows phrase.
        if (grid.lastLoadDamaged())
            what = QStringLiteral("is cut short or holds lines that could not be read");
        else if (!DataGridLayout::signatureValid(grid))
            what = QStringLiteral("does not begin with the settings rows");
        break;
    }
    // An empty phrase means every check passed.
    if (what.isEmpty()) return std::nullopt;
    // The user learns which file failed and that it was left as it was, since the program ends.
    return invalidFormatText() + QLatin1Char('\n') + QStringLiteral("The data file ") +
           QDir::toNativeSeparators(dataFile) + QLatin1Char(' ') + what +
           QStringLiteral(". Penvara ends now and leaves the file unchanged.");
}

QString ReportLoad::invalidFormatText()
{
    return QStringLiteral("Invalid File Format!");
}
