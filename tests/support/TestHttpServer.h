#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMap>
#include <QObject>
#include <QSet>
#include <QPointer>
#include <QTcpServer>
#include <QUrl>
#include <QUrlQuery>

#include <functional>

class QTcpSocket;

// A small HTTP/1.1 server on 127.0.0.1 for network tests: scripted answers per path, a log of
// every request, delays, stalls and answers that misbehave. Each answer closes its connection.
class TestHttpServer : public QObject
{
    Q_OBJECT

public:
    struct Reply
    {
        int status = 200;
        QByteArray contentType = "application/json";
        QByteArray body;
        int delayMs = 0;
        bool stall = false; // accept the request and never answer
        bool held = false;  // answer only once the test has called release() for the path
        // Without a declared length the body ends where the connection closes.
        bool declareLength = true;
        qsizetype cutAfter = -1; // close the connection after this many bytes of the body
        int trickleMs = 0; // send the body one byte at a time, this many milliseconds apart

        // The first half of the body, without a declared length: to the client it looks whole.
        Reply cutShort() const;
        // One byte every 20 milliseconds.
        Reply trickling() const;
        // The body followed by spaces up to `size` bytes, without a declared length, so that the
        // client has to count. JSON, XML and PNG readers ignore what follows.
        Reply oversized(qsizetype size) const;
    };

    struct Request
    {
        QByteArray method;
        QByteArray target; // path and query exactly as sent
        QString path;
        QUrlQuery query;
        QMap<QByteArray, QByteArray> headers; // names in lower case
    };

    explicit TestHttpServer(QObject *parent = nullptr);

    // http://127.0.0.1:<port>
    QUrl baseUrl() const;

    // Answers for a path, used in order; the last one repeats. Paths without answers get 404.
    void script(const QString &path, const QList<Reply> &replies);
    void reply(const QString &path, const Reply &reply) { script(path, {reply}); }
    // An answer computed from each request.
    void handle(const QString &path, std::function<Reply(const Request &)> handler);

    // Sends the held answers of a path, and from now on answers its requests at once.
    void release(const QString &path);

    QList<Request> requests() const { return m_requests; }
    QList<Request> requests(const QString &path) const;
    void clearLog() { m_requests.clear(); }

private:
    void onReadyRead(QTcpSocket *socket);
    void answer(QTcpSocket *socket, const Reply &reply);
    static void trickle(QTcpSocket *socket, const QByteArray &body, int intervalMs);
    Reply replyFor(const Request &request);

    QTcpServer m_server;
    QHash<QTcpSocket *, QByteArray> m_buffers;
    QHash<QString, QList<Reply>> m_scripts;
    QHash<QString, std::function<Reply(const Request &)>> m_handlers;
    QList<Request> m_requests;
    QMultiHash<QString, std::pair<QPointer<QTcpSocket>, Reply>> m_held;
    QSet<QString> m_released;
};
