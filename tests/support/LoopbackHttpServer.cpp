/*
 * Accepts loopback connections and buffers each one's bytes until the request headers end. It then
 * answers from the route table by request path. Each path is appended to requests before the
 * answer is written, and unknown paths get a 404. Routes are looked up when the answer is made, so
 * they can change between requests.
 */
#include "support/LoopbackHttpServer.h"

#include <QHostAddress>
#include <QPointer>
#include <QTcpSocket>

LoopbackHttpServer::LoopbackHttpServer(QObject *parent) : QObject(parent)
{
    connect(&m_server, &QTcpServer::newConnection, this, &LoopbackHttpServer::onConnection);
}

bool LoopbackHttpServer::listen()
{
    // Listens on a port the system picks; baseUrl reads it back.
    return m_server.listen(QHostAddress::LocalHost);
}

QString LoopbackHttpServer::baseUrl() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort());
}

void LoopbackHttpServer::serve(const QString &path, const QByteArray &body, const QByteArray &type)
{
    Route route;
    route.body = body;
    route.contentType = type;
    setRoute(path, route);
}

void LoopbackHttpServer::onConnection()
{
    while (QTcpSocket *socket = m_server.nextPendingConnection()) {
        // One buffer per connection, shared through the lambda so partial reads add up. It is
        // cleared after each complete header block, so no request body is ever waited for.
        auto buffer = std::make_shared<QByteArray>();
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket, buffer] {
            *buffer += socket->readAll();
            if (buffer->contains("\r\n\r\n")) {
                const QByteArray request = *buffer;
                buffer->clear();
                answer(socket, request);
            }
        });
    }
}

void LoopbackHttpServer::answer(QTcpSocket *socket, const QByteArray &request)
{
    // From "GET /a.bin HTTP/1.0" the second field "/a.bin" is the path. A line without a second
    // field gives an empty path, which answers 404 unless a route for "" exists.
    const QList<QByteArray> line = request.left(request.indexOf("\r\n")).split(' ');
    const QString path = line.size() >= 2 ? QString::fromLatin1(line.at(1)) : QString();
    requests << path;
    Route route;
    if (m_routes.contains(path)) {
        route = m_routes.value(path);
    } else {
        route.status = 404;
        route.body = "Not Found";
        route.contentType = "text/plain";
    }
    // Content-Length is always the full body size, so a sendOnly or stall route leaves the client
    // short of the bytes it was promised.
    QByteArray head = "HTTP/1.0 " + QByteArray::number(route.status) + " X\r\n";
    head += "Content-Type: " + route.contentType + "\r\n";
    head += "Content-Length: " + QByteArray::number(route.body.size()) + "\r\n";
    head += "Connection: close\r\n\r\n";
    socket->write(head);
    if (route.stall) {
        // A 10-byte body sends 5 bytes. The socket is deleted only when the client disconnects.
        socket->write(route.body.left(route.body.size() / 2));
        return; // keeps the connection open and says nothing more
    }
    const QByteArray body = route.sendOnly >= 0 ? route.body.left(route.sendOnly) : route.body;
    socket->write(body);
    socket->disconnectFromHost();
}
