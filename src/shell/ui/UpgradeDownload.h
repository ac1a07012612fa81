#pragma once

#include "shell/UpgradeStaging.h"

#include <QObject>
#include <QString>

class WebDownload;

// The upgrade download: fetches the updater, the help file and the new executable with their
// signatures into the staging folder, checks them, puts them in place and hands over to the
// updater. Runs on the event loop; every ending asks the program to end (endProgram()).
class UpgradeDownload : public QObject
{
    Q_OBJECT

public:
    UpgradeDownload(const QString &programFolder, const QString &upgradeFolderUrl, QObject *parent = nullptr);
    ~UpgradeDownload() override;

    void setStallTimeout(int ms);
    // The file name the updater receives: the running executable's.
    void setExecutableName(const QString &name) { m_executableName = name; }

    void start();
    bool isRunning() const { return m_running; }
    int attempts() const { return m_attempts; }

    static QString retryQuestion();
    static QString errorMessage();

signals:
    void downloading();                     // each attempt starts: the downloading picture
    void progressText(const QString &text); // "NN % Done"
    void failed();                          // the error picture, just before the error message
    void endProgram();

private:
    enum class Part
    {
        File,
        Signature
    };
    void beginAttempt();
    void downloadNext();
    void onFinished(int outcome);
    void fileDone();
    void retryOrEnd();
    void errorEnding();
    void handOver();

    QString m_programFolder;
    QString m_upgradeFolderUrl;
    QString m_executableName;
    UpgradeStaging m_staging;
    WebDownload *m_download = nullptr;
    int m_index = 0;
    Part m_part = Part::File;
    int m_attempts = 0;
    bool m_running = false;
};
