#include "shell/ui/WebDownload.h"

#include "platform/SafeFile.h"
#include "shell/WebAddresses.h"
#include "shell/ui/BusyScope.h"

#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

WebDownload::WebDownload(QObject *parent) : QObject(parent), m_network(new QNetworkAccessManager(this))
{
    m_stall.setSingleShot(true);
    connect(&m_stall, &QTimer::timeout, this, &WebDownload::onStalled);
}

WebDownload::~WebDownload()
{
    if (m_reply) {
        m_reply->disconnect(this);
        m_reply->abort();
    }
}

bool WebDownload::isRunning() const
{
    return !m_reply.isNull();
}

void WebDownload::fetch(const QUrl &url)
{
    m_path.clear();
    start(url);
}

void WebDownload::fetchToFile(const QUrl &url, const QString &path)
{
    m_path = path;
    start(url);
}

void WebDownload::start(const QUrl &url)
{
    abort();
    m_url = url;
    m_body.clear();
    m_contentType.clear();
    m_receivedAny = false;
    m_timedOut = false;
    m_file.reset();
    if (!m_path.isEmpty()) QFile::remove(m_path);
    if (!WebAddresses::isAllowed(url)) {
        // Reported from the event loop, like every other ending, so callers see one order.
        QMetaObject::invokeMethod(
            this, [this] { finish(Outcome::Failed); }, Qt::QueuedConnection);
        return;
    }

    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::UserVerifiedRedirectPolicy);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    m_reply = m_network->get(request);
    connect(m_reply, &QNetworkReply::redirected, m_reply, [reply = m_reply](const QUrl &target) {
        // A redirect must meet the same rule as the first address (no HTTPS to HTTP step).
        if (WebAddresses::isAllowed(target))
            emit reply->redirectAllowed();
        else
            reply->abort();
    });
    connect(m_reply, &QNetworkReply::readyRead, this, &WebDownload::onReadyRead);
    connect(m_reply, &QNetworkReply::downloadProgress, this, [this](qint64 received, qint64 total) {
        m_stall.start(m_stallMs);
        emit progress(received, total);
    });
    connect(m_reply, &QNetworkReply::finished, this, &WebDownload::onFinished);
    m_stall.start(m_stallMs);
}

void WebDownload::abort()
{
    m_stall.stop();
    if (!m_reply) return;
    QNetworkReply *reply = m_reply;
    m_reply = nullptr;
    reply->disconnect(this);
    reply->abort();
    reply->deleteLater();
    m_file.reset();
}

void WebDownload::onReadyRead()
{
    if (!m_reply) return;
    const int status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status < 200 || status >= 300) {
        m_reply->readAll(); // an error page is not the file
        return;
    }
    const QByteArray chunk = m_reply->readAll();
    if (chunk.isEmpty()) return;
    m_receivedAny = true;
    m_stall.start(m_stallMs);
    if (m_path.isEmpty()) {
        if (m_bodyLimit >= 0 && m_body.size() + chunk.size() > m_bodyLimit) {
            m_body.clear();
            finish(Outcome::Failed);
            return;
        }
        m_body += chunk;
        return;
    }
    if (!m_file) {
        m_file = std::make_unique<SafeFile>(m_path);
        if (!m_file->open()) {
            m_file.reset();
            finish(Outcome::Failed);
            return;
        }
    }
    if (!m_file->write(chunk)) finish(Outcome::Failed);
}

void WebDownload::onStalled()
{
    m_timedOut = true;
    if (m_reply) m_reply->abort(); // finished() follows
}

void WebDownload::onFinished()
{
    if (!m_reply) return;
    onReadyRead();
    if (!m_reply) return; // a failed write already ended the download
    const int status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const bool httpOk = status >= 200 && status < 300;
    m_contentType = m_reply->header(QNetworkRequest::ContentTypeHeader).toString();
    Outcome outcome = Outcome::Complete;
    if (m_reply->error() != QNetworkReply::NoError || !httpOk) {
        // Something arrived from a good answer and then stopped: an interrupted download.
        outcome = (httpOk && m_receivedAny) || m_timedOut ? Outcome::Interrupted : Outcome::Failed;
    }
    finish(outcome);
}

void WebDownload::finish(Outcome outcome)
{
    m_stall.stop();
    if (m_reply) {
        QNetworkReply *reply = m_reply;
        m_reply = nullptr;
        reply->disconnect(this);
        if (reply->isRunning()) reply->abort();
        reply->deleteLater();
    }
    if (m_file) {
        // What arrived of an interrupted download stays, as a whole file of its own.
        const bool kept = outcome != Outcome::Failed && m_file->commit();
        m_file.reset();
        if (!kept) outcome = Outcome::Failed;
    } else if (!m_path.isEmpty() && outcome == Outcome::Complete) {
        // A good answer without a body still leaves the (empty) file the caller waits for.
        if (!writeFileWhole(m_path, {})) outcome = Outcome::Failed;
    }
    if (outcome == Outcome::Failed && !m_path.isEmpty()) QFile::remove(m_path);
    // Its callers prompt, start the updater or end the program: never in the middle of an action
    // whose wait box let the network's answer in.
    BusyScope::whenIdle(this, [this, outcome] { emit finished(outcome); });
}
