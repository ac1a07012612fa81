/*
 * Runs the reports window's Save and Open links through Prompter and ReportFile. A save gets the
 * report's bytes, makes the program folders, asks for a name, adds the kind's extension, refuses
 * protected targets, confirms a replace and writes, with one message for each failed outcome. An
 * open asks for a file, reads it through readReport, which shows its own errors, and then parses
 * it or loads it; a list report is loaded into a trial grid before the window's grid is touched.
 * The Penvara reference is used only to create the program's folders.
 */
#include "output/ui/ReportFileActions.h"

#include "grid/List.h"
#include "platform/FileExtension.h"
#include "platform/Prompter.h"
#include "platform/WriteRefusal.h"
#include "shell/ProgramFolder.h"
#include "shell/ui/Penvara.h"

#include <QFileInfo>

namespace {
// Only the open dialog gets a default suffix, because the save path adds the kind's extension
// itself after the dialog returns.
Prompter::FileRequest request(ReportFile::Kind kind, bool save)
{
    Prompter::FileRequest r;
    r.title = save ? ReportFile::saveTitle(kind) : ReportFile::openTitle(kind);
    r.fileName = ReportFile::defaultName(kind);
    r.directory = ReportFile::folder();
    r.filters = {ReportFile::filter(kind)};
    if (!save) r.defaultSuffix = ReportFile::extension(kind);
    return r;
}

QString invalidFileMessage()
{
    return QStringLiteral("Invalid File Format!");
}
} // namespace

ReportFileActions::ReportFileActions(Penvara &app) : m_app(app) {}

QString ReportFileActions::notSavedMessage()
{
    return QStringLiteral("Report was not saved!");
}

QString ReportFileActions::balanceDeviceMessage()
{
    return QStringLiteral(
        "You can't save your report here.\r\nYour computer cannot write to the selected device.");
}

QString ReportFileActions::listDeviceMessage()
{
    return QStringLiteral(
        "You can't save your report here.\r\nYour computer can not write to the selected device.");
}

// The system's reason, from WriteRefusal::failure given the program folder, follows the colon
// directly.
QString ReportFileActions::writeFailedMessage(const QString &path, int error)
{
    return QStringLiteral(
               "You can't save your report here.\r\nYour computer cannot write to the selected file:") +
           WriteRefusal::failure(path, error, ProgramFolder::path());
}

void ReportFileActions::saveBalanceReport(const ReportFile::Balance &values)
{
    // balancePlainForm gives the bytes directly, not an optional, so unlike a list report there is
    // no failure before the dialog.
    save(ReportFile::Kind::Balance, ReportFile::balancePlainForm(values), QStringLiteral("Balance Report"),
         balanceDeviceMessage(), QStringLiteral("Balance Report was not saved!"));
}

void ReportFileActions::saveListReport(const List &grid, const QString &reportTitle)
{
    // A report that could not be put into its form fails as a write does, before a name is asked.
    const std::optional<QByteArray> plain = grid.plainForm();
    if (!plain) {
        Prompter::instance().show(listDeviceMessage(), Prompter::Icon::Critical, notSavedMessage());
        return;
    }
    // The kind, and with it the dialog's title, default name and extension, comes from the report
    // title through listKind.
    save(ReportFile::listKind(reportTitle), *plain, QStringLiteral("Penvara Reports"), listDeviceMessage(),
         notSavedMessage());
}

void ReportFileActions::save(ReportFile::Kind kind, const QByteArray &plain, const QString &cancelTitle,
                             const QString &deviceMessage, const QString &deviceTitle)
{
    // The folders are made before the dialog opens on ReportFile::folder().
    m_app.CreateAppFolders();
    Prompter &prompter = Prompter::instance();
    const std::optional<QString> chosen = prompter.saveFileName(request(kind, true));
    // A cancelled dialog and an empty name both end here, with the not-saved warning under the
    // kind's cancel title.
    if (!chosen || chosen->isEmpty()) {
        prompter.show(notSavedMessage(), Prompter::Icon::Exclamation, cancelTitle);
        return;
    }
    // Saved under the kind's extension, or the open dialog, which lists only that, never shows it.
    const QString path = FileExtension::ensure(*chosen, ReportFile::extension(kind));
    // Refused before the replace question: the answer could only be wrong. The name as typed
    // counts too: whoever typed the data file's name meant to write over it.
    if (ReportFile::isProtectedTarget(*chosen) || ReportFile::isProtectedTarget(path)) {
        // Nothing is written and no replace question is asked.
        prompter.show(deviceMessage, Prompter::Icon::Critical, deviceTitle);
        return;
    }
    // The existence check uses the name with its extension; declining the replace ends quietly,
    // with no not-saved message.
    if (QFileInfo::exists(path) && !prompter.askYesNo(QStringLiteral("Report ") + path +
                                                      QStringLiteral(" already exist. Replace this file?")))
        return;
    int error = 0;
    // write can still answer ProtectedTarget, which gets the same device message as the check
    // above. A plain failure carries the system code in `error` into writeFailedMessage.
    switch (ReportFile::write(path, plain, &error)) {
    // A successful save shows no message.
    case ReportFile::WriteResult::Written:
        break;
    case ReportFile::WriteResult::ProtectedTarget:
        prompter.show(deviceMessage, Prompter::Icon::Critical, deviceTitle);
        break;
    case ReportFile::WriteResult::Failed:
        prompter.show(writeFailedMessage(path, error), Prompter::Icon::Critical, deviceTitle);
        break;
    }
}

std::optional<QString> ReportFileActions::chooseFileToOpen(ReportFile::Kind kind)
{
    // The folders are made first, as for a save.
    m_app.CreateAppFolders();
    const std::optional<QString> chosen = Prompter::instance().openFileName(request(kind, false));
    // A cancelled dialog or an empty name opens nothing and shows no message.
    if (!chosen || chosen->isEmpty()) return std::nullopt;
    // A name typed as it was typed for the save, which added the kind's extension.
    const QString saved = FileExtension::saved(*chosen, ReportFile::extension(kind));
    // An empty result from FileExtension::saved ends the open without a message.
    if (saved.isEmpty()) return std::nullopt;
    return saved;
}

std::optional<QByteArray> ReportFileActions::readReport(const QString &path)
{
    QByteArray plain;
    // Each failure gets its own message; a file too large is shown as an invalid format.
    switch (ReportFile::read(path, &plain)) {
    case ReportFile::ReadResult::Read:
        return plain;
    case ReportFile::ReadResult::Missing:
        Prompter::instance().show(QStringLiteral("File not found"), Prompter::Icon::Critical);
        break;
    case ReportFile::ReadResult::Unreadable:
        Prompter::instance().show(QStringLiteral("Path/File access error"), Prompter::Icon::Critical);
        break;
    case ReportFile::ReadResult::TooLarge:
        Prompter::instance().show(invalidFileMessage(), Prompter::Icon::Critical);
        break;
    }
    return std::nullopt;
}

std::optional<ReportFile::Balance> ReportFileActions::openBalanceReport()
{
    const std::optional<QString> path = chooseFileToOpen(ReportFile::Kind::Balance);
    if (!path) return std::nullopt;
    const std::optional<QByteArray> plain = readReport(*path);
    if (!plain) return std::nullopt;
    std::optional<ReportFile::Balance> values = ReportFile::parseBalance(*plain);
    // A short file changes none of the four values.
    if (!values)
        Prompter::instance().show(QStringLiteral("Input past end of file"), Prompter::Icon::Critical);
    // On nullopt the caller keeps the four values it already shows.
    return values;
}

bool ReportFileActions::openListReport(List &grid, const QString &reportTitle,
                                       const std::function<bool()> &prepare)
{
    const std::optional<QString> path = chooseFileToOpen(ReportFile::listKind(reportTitle));
    if (!path) return false;
    const std::optional<QByteArray> plain = readReport(*path);
    if (!plain) return false;
    // Tried on a grid of its own first, so that a file that is no report leaves the window as
    // it was.
    List trial;
    if (trial.loadPlainForm(*plain) != ListLoadResult::Loaded) {
        Prompter::instance().show(invalidFileMessage(), Prompter::Icon::Critical);
        return false;
    }
    // prepare runs only after the file has proved to be a report; when it refuses, the grid is
    // untouched and no message is shown.
    if (prepare && !prepare()) return false;
    // The window's grid loads the same bytes the trial accepted; a failure here returns false
    // without a message.
    if (grid.loadPlainForm(*plain) != ListLoadResult::Loaded) return false;
    // Row 1, column 1 is selected only after a successful load.
    grid.SelectItem(1, 1);
    return true;
}
