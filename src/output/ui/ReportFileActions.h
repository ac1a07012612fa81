#pragma once

#include "output/ReportFile.h"

#include <QString>

#include <functional>
#include <optional>

class List;
class Penvara;

// The Save and Open links of the reports window: the balance panel's and the list view's.
// Each asks for the file through the prompter, reports what went wrong in the kind's words and
// leaves the window's controls to the caller, which gets the values or the loaded grid back.
class ReportFileActions
{
public:
    explicit ReportFileActions(Penvara &app);

    // lblSaveBalanceReport: the panel's four values as they stand.
    void saveBalanceReport(const ReportFile::Balance &values);
    // lblOpenFile: the four values to show; nullopt when nothing was opened.
    std::optional<ReportFile::Balance> openBalanceReport();

    // lblSaveTransactionReport: the report grid under the kind of its report title.
    void saveListReport(const List &grid, const QString &reportTitle);
    // lblOpenTransactionFile: once the file has been read and found a report, `prepare` readies
    // the window (false: it could not, and the open ends); then the report grid takes the
    // file and row 1 is selected. True when the grid holds the file.
    bool openListReport(List &grid, const QString &reportTitle, const std::function<bool()> &prepare);

    static QString notSavedMessage();
    static QString balanceDeviceMessage();
    static QString listDeviceMessage();
    // For a report at `path` that could not be written, with the system's reason `error`.
    static QString writeFailedMessage(const QString &path, int error);

private:
    // The existing file that the open dialog of `kind` names: as typed, or under the kind's
    // extension.
    std::optional<QString> chooseFileToOpen(ReportFile::Kind kind);
    // Saves `plain` under the kind's dialog; the titles of the two messages differ by kind.
    void save(ReportFile::Kind kind, const QByteArray &plain, const QString &cancelTitle,
              const QString &deviceMessage, const QString &deviceTitle);
    // The report read and unscrambled; nullopt after its message was shown.
    std::optional<QByteArray> readReport(const QString &path);

    Penvara &m_app;
};
