#pragma once

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QUrl>

#include <memory>

class SafeFile;
class QNetworkAccessManager;
class QNetworkReply;

// One download, into memory or into a file, without blocking the window. A download that
// receives nothing for the stall time-out is abandoned and reported as Interrupted, like one
// that broke off part-way.
class WebDownload : public QObject
{
    Q_OBJECT

public:
    enum class Outcome
    {
        Complete,
        Failed,     // refused address, no connection, an error status: no file is left behind
        Interrupted // stalled (time-out) or broken off part-way: whatever arrived stays
    };
    Q_ENUM(Outcome)

    explicit WebDownload(QObject *parent = nullptr);
    ~WebDownload() override;

    static int defaultStallTimeoutMs() { return 30000; }
    void setStallTimeout(int ms) { m_stallMs = ms; }
    // A download into memory that grows beyond this many bytes ends as Failed.
    void setBodyLimit(qint64 bytes) { m_bodyLimit = bytes; }

    // Starts the download; finished() follows exactly once, also for a refused address.
    void fetch(const QUrl &url);
    void fetchToFile(const QUrl &url, const QString &path);
    void abort();

    bool isRunning() const;
    QByteArray body() const { return m_body; }
    QString contentType() const { return m_contentType; }
    QUrl url() const { return m_url; }

signals:
    void progress(qint64 received, qint64 total);
    void finished(WebDownload::Outcome outcome);

private:
    void start(const QUrl &url);
    void onReadyRead();
    void onFinished();
    void onStalled();
    void finish(Outcome outcome);

    QNetworkAccessManager *m_network = nullptr;
    QPointer<QNetworkReply> m_reply;
    std::unique_ptr<SafeFile> m_file;
    QString m_path;
    QByteArray m_body;
    QString m_contentType;
    QUrl m_url;
    QTimer m_stall;
    int m_stallMs = defaultStallTimeoutMs();
    qint64 m_bodyLimit = -1; // -1: no limit
    bool m_receivedAny = false;
    bool m_timedOut = false;
};
