#pragma once

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QStringList>
#include <QTcpServer>

class QTcpSocket;

// A small HTTP/1.0 server on 127.0.0.1 for tests: each path answers with a status and a body,
// or breaks off after part of the body (declaring the whole length), or stalls.
class LoopbackHttpServer : public QObject
{
    Q_OBJECT

public:
    struct Route
    {
        int status = 200;
        QByteArray body;
        QByteArray contentType = "application/octet-stream";
        qint64 sendOnly = -1; // when >= 0: send this many body bytes and close
        bool stall = false;   // send the headers and part of the body, then keep quiet
    };

    explicit LoopbackHttpServer(QObject *parent = nullptr);
    bool listen();
    QString baseUrl() const; // "http://127.0.0.1:<port>"

    void setRoute(const QString &path, const Route &route) { m_routes.insert(path, route); }
    void serve(const QString &path, const QByteArray &body,
               const QByteArray &type = "application/octet-stream");
    void removeRoute(const QString &path) { m_routes.remove(path); }

    QStringList requests; // paths in the order asked

private:
    void onConnection();
    void answer(QTcpSocket *socket, const QByteArray &request);

    QTcpServer m_server;
    QHash<QString, Route> m_routes;
};
