#pragma once

#include <QByteArray>
#include <QHash>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <chrono>

namespace wirs::test {

// A one-thread HTTP server on 127.0.0.1 for download tests: each path answers with a fixed
// response (status line, headers and body as raw bytes), at once or a byte at a time; unknown
// paths get 404.
class TinyHttpServer : public QObject {
public:
    TinyHttpServer()
    {
        m_server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = m_server.nextPendingConnection()) {
                socket->setParent(this);
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { answer(socket); });
            }
        });
    }

    // An answer "200 OK" with the body, or any status and extra headers.
    void serve(const QByteArray &path, const QByteArray &body, const QByteArray &status = "200 OK",
               const QByteArray &headers = "Content-Type: text/plain\r\n")
    {
        m_responses[path] = "HTTP/1.1 " + status + "\r\n" + headers +
                            "Content-Length: " + QByteArray::number(body.size()) +
                            "\r\nConnection: close\r\n\r\n" + body;
    }

    // An answer "200 OK" whose headers come at once and whose body then trickles, one byte every
    // `interval`: never silent long enough for a stall, and as slow as a test needs.
    void serveSlowly(const QByteArray &path, const QByteArray &body, std::chrono::milliseconds interval)
    {
        m_slowResponses[path] = {"HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: " +
                                     QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n",
                                 body, interval};
    }

    QString url(const QByteArray &path) const
    {
        return QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort()) + QString::fromLatin1(path);
    }
    int requests() const { return m_requests; }

private:
    void answer(QTcpSocket *socket)
    {
        QByteArray &request = m_pending[socket];
        request += socket->readAll();
        if (!request.contains("\r\n\r\n"))
            return;
        ++m_requests;
        const QByteArray path = request.split(' ').value(1);
        m_pending.remove(socket);
        if (m_slowResponses.contains(path)) {
            trickle(socket, m_slowResponses.value(path));
            return;
        }
        const QByteArray notFound =
            "HTTP/1.1 404 Not Found\r\nContent-Type: text/html\r\nContent-Length: 9\r\n"
            "Connection: close\r\n\r\nNot Found";
        socket->write(m_responses.value(path, notFound));
        socket->disconnectFromHost();
    }

    struct SlowResponse {
        QByteArray head;
        QByteArray body;
        std::chrono::milliseconds interval{};
    };

    void trickle(QTcpSocket *socket, const SlowResponse &response)
    {
        socket->write(response.head);
        auto *timer = new QTimer(socket);
        // The client may give up first: then nothing more is written to the closed socket.
        QObject::connect(socket, &QTcpSocket::disconnected, timer, &QTimer::stop);
        QObject::connect(timer, &QTimer::timeout, socket,
                         [socket, timer, body = response.body, sent = 0]() mutable {
                             if (socket->state() != QAbstractSocket::ConnectedState) {
                                 timer->stop();
                                 return;
                             }
                             socket->write(body.mid(sent++, 1));
                             if (sent >= body.size()) {
                                 timer->stop();
                                 socket->disconnectFromHost();
                             }
                         });
        timer->start(response.interval);
    }

    QTcpServer m_server;
    QHash<QByteArray, QByteArray> m_responses;
    QHash<QByteArray, SlowResponse> m_slowResponses;
    QHash<QTcpSocket *, QByteArray> m_pending;
    int m_requests = 0;
};

} // namespace wirs::test
