/*
 * Runs one upgrade: downloads each staged file and then its signature file in turn and checks each
 * pair. On success it commits the staging and starts the updater before asking the program to end.
 * WebDownload's finished signal drives each step through onFinished; m_index picks the file and
 * m_part tells whether the file or its signature is due. An interrupted download or a failed
 * signature discards the staging and offers a fresh attempt from the first file; any other failure
 * shows the error box. Every way out clears m_running and emits endProgram.
 */
#include "shell/ui/UpgradeDownload.h"

#include "platform/Prompter.h"
#include "shell/UpdateSignature.h"
#include "shell/WebAddresses.h"
#include "shell/ui/WebDownload.h"

#include "lock/ProgramLock.h"
#include "shell/ProgramStarter.h"
#include <QCoreApplication>
#include <QFileInfo>

namespace {
// Where each file's share of the progress label begins; it ends at the file's own caption.
const int percentBefore[] = {0, 25, 45};
// Example: the second file (index 1) at 500 of 1000 bytes shows 25 + 500 * 20 / 1000 = 35 % Done.
const int percentAfter[] = {25, 45, 95};
} // namespace

UpgradeDownload::UpgradeDownload(const QString &programFolder, const QString &upgradeFolderUrl,
                                 QObject *parent)
    : QObject(parent), m_programFolder(programFolder), m_upgradeFolderUrl(upgradeFolderUrl),
      m_executableName(QFileInfo(QCoreApplication::applicationFilePath()).fileName()),
      m_staging(programFolder), m_download(new WebDownload(this))
{
    connect(m_download, &WebDownload::finished, this,
            [this](WebDownload::Outcome outcome) { onFinished(int(outcome)); });
    // Only the file downloads move the label; signature downloads, and reports without a known
    // total, leave it as it is.
    connect(m_download, &WebDownload::progress, this, [this](qint64 received, qint64 total) {
        if (m_part != Part::File || total <= 0) return;
        const int span = percentAfter[m_index] - percentBefore[m_index];
        const int percent = percentBefore[m_index] + int(qMin(received, total) * span / total);
        emit progressText(QStringLiteral("%1 % Done").arg(percent));
    });
}

UpgradeDownload::~UpgradeDownload() = default;

void UpgradeDownload::setStallTimeout(int ms)
{
    m_download->setStallTimeout(ms);
}

QString UpgradeDownload::retryQuestion()
{
    return QStringLiteral("This attempt to upgrade did not succeed. Your internet connection was interrupted "
                          "or Orvanta upgrade server is experiencing some difficulties. Try again?");
}

QString UpgradeDownload::errorMessage()
{
    return QStringLiteral(
        "Can't access internet or write to your local directory:\n\nMake sure that you have "
        "write access to program directory and working internet connection then restart "
        "this program.\nIf you are running Windows version newer then XP, run this "
        "program as administrator.");
}

void UpgradeDownload::start()
{
    // A second start while one is running does nothing.
    if (m_running) return;
    m_running = true;
    beginAttempt();
}

void UpgradeDownload::beginAttempt()
{
    ++m_attempts;
    emit downloading();
    // Each attempt prepares the staging anew and starts again from the first file, with that
    // file's own download.
    if (!m_staging.prepare()) {
        errorEnding();
        return;
    }
    m_index = 0;
    m_part = Part::File;
    downloadNext();
}

void UpgradeDownload::downloadNext()
{
    const QString name = UpgradeStaging::files().at(m_index).sourceName;
    if (m_part == Part::File) {
        m_download->fetchToFile(WebAddresses::upgradeFile(m_upgradeFolderUrl, name),
                                m_staging.stagedPath(m_index));
    } else {
        m_download->fetchToFile(
            WebAddresses::upgradeFile(m_upgradeFolderUrl, name + UpgradeStaging::signatureSuffix()),
            m_staging.stagedSignaturePath(m_index));
    }
}

void UpgradeDownload::onFinished(int outcome)
{
    switch (WebDownload::Outcome(outcome)) {
    case WebDownload::Outcome::Failed:
        errorEnding();
        return;
    case WebDownload::Outcome::Interrupted:
        retryOrEnd();
        return;
    case WebDownload::Outcome::Complete:
        break;
    }
    if (m_part == Part::File) {
        // Each file is followed by its signature, and the file is checked only when both are in.
        m_part = Part::Signature;
        downloadNext();
        return;
    }
    fileDone();
}

void UpgradeDownload::fileDone()
{
    const auto key = UpdateSignature::publicKey();
    switch (m_staging.check(m_index, key.value_or(QByteArray()))) {
    case UpgradeStaging::Check::Missing:
        errorEnding();
        return;
    case UpgradeStaging::Check::Short:
    case UpgradeStaging::Check::BadSignature:
        // A truncated file that still reaches its minimum size, or a proxy's error page, fails
        // the signature: the same interrupted download, so it may be tried again.
        retryOrEnd();
        return;
    case UpgradeStaging::Check::Passed:
        break;
    }
    // The label moves to this file's caption; the next file's percentages start from there.
    emit progressText(UpgradeStaging::files().at(m_index).progressCaption);
    if (++m_index < UpgradeStaging::files().size()) {
        m_part = Part::File;
        downloadNext();
        return;
    }
    handOver();
}

void UpgradeDownload::handOver()
{
    // Nothing is handed over unless the whole staging commits.
    if (!m_staging.commit()) {
        errorEnding();
        return;
    }
    // The updater may start the new version at once; this copy only ends from here.
    ProgramLock::releaseHeld();
    // By its absolute path with an argument list: no shell ever reads these names.
    if (!ProgramStarter::startDetached(m_staging.updaterPath(), {m_executableName}, m_programFolder)) {
        // The error box and the clean-up after it belong to this copy while it still runs.
        ProgramLock::retakeReleased();
        errorEnding();
        return;
    }
    // The updater has started, so this copy is asked to end.
    m_running = false;
    emit endProgram();
}

void UpgradeDownload::retryOrEnd()
{
    // The partial files are discarded before the question, whatever the answer.
    m_staging.discard();
    // Yes is the default answer, and it starts a new attempt from the first file.
    if (Prompter::instance().askYesNo(retryQuestion(), Prompter::Icon::None, Prompter::Answer::Yes)) {
        beginAttempt();
        return;
    }
    m_running = false;
    emit endProgram();
}

void UpgradeDownload::errorEnding()
{
    // The transfer in flight stops and the staging is discarded before the user sees the error.
    m_download->abort();
    m_staging.discard();
    emit failed();
    Prompter::instance().show(errorMessage(), Prompter::Icon::Critical);
    m_running = false;
    emit endProgram();
}
