#pragma once
// An HTTP server on 127.0.0.1 (a free port) inside the test process: it
// answers every request for a path with the canned reply set for that path
// (status line, headers and body as raw bytes), or never answers a path set
// to stall. A path set to trickle gets its reply one byte at a time. A path
// without a reply gets 404. Runs on the test's thread; the
// library's download lets the thread's events through while it waits.

#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QSet>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

class CannedHttpServer : public QObject
{
public:
    CannedHttpServer()
    {
        server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = server.nextPendingConnection()) {
                socket->setParent(this);
                QObject::connect(socket, &QTcpSocket::readyRead, this, [this, socket] { serve(socket); });
            }
        });
    }

    QString url(const QString& path) const
    {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(server.serverPort()).arg(path);
    }

    // A complete reply with the given status, content type and body.
    void reply(const QString& path, int status, const QByteArray& body,
               const QByteArray& contentType = "text/xml", const QByteArray& extraHeaders = {})
    {
        QByteArray raw = "HTTP/1.1 " + QByteArray::number(status) + " " + reason(status) + "\r\n";
        raw += "Content-Type: " + contentType + "\r\n";
        raw += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
        raw += extraHeaders;
        raw += "Connection: close\r\n\r\n";
        raw += body;
        replies[path] = raw;
    }
    void redirect(const QString& path, const QString& target)
    {
        reply(path, 302, {}, "text/plain", "Location: " + target.toUtf8() + "\r\n");
    }
    // A 200 reply whose body ends where the connection does: no length.
    void replyUnsized(const QString& path, const QByteArray& body)
    {
        replies[path] = "HTTP/1.1 200 OK\r\nContent-Type: text/xml\r\nConnection: close\r\n\r\n" + body;
    }
    void stall(const QString& path) { stalled.insert(path); }
    // The reply set for path goes out one byte every intervalMs.
    void trickle(const QString& path, int intervalMs) { trickled[path] = intervalMs; }

    int requests = 0;

private:
    static QByteArray reason(int status)
    {
        switch (status) {
        case 200: return "OK";
        case 302: return "Found";
        case 404: return "Not Found";
        case 500: return "Internal Server Error";
        default: return "Status";
        }
    }

    void serve(QTcpSocket* socket)
    {
        QByteArray& request = pending[socket];
        request += socket->readAll();
        if (!request.contains("\r\n\r\n"))
            return;
        ++requests;
        const QString path = QString::fromUtf8(request.split(' ').value(1));
        if (stalled.contains(path))
            return;
        const QByteArray answer = replies.contains(path) ? replies[path] : notFound();
        if (trickled.contains(path)) {
            auto* timer = new QTimer(socket);
            QObject::connect(timer, &QTimer::timeout, socket, [socket, timer, answer, sent = qsizetype(0)]() mutable {
                if (sent < answer.size() && socket->state() == QAbstractSocket::ConnectedState) {
                    socket->write(answer.mid(sent++, 1));
                    return;
                }
                timer->stop();
                socket->disconnectFromHost();
            });
            timer->start(trickled[path]);
            return;
        }
        socket->write(answer);
        socket->disconnectFromHost();
    }
    static QByteArray notFound()
    {
        return "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
    }

    QTcpServer server;
    QHash<QString, QByteArray> replies;
    QSet<QString> stalled;
    QHash<QString, int> trickled;
    QHash<QTcpSocket*, QByteArray> pending;
};
