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
// every request, delays and stalls. Each answer closes its connection.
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
    Reply replyFor(const Request &request);

    QTcpServer m_server;
    QHash<QTcpSocket *, QByteArray> m_buffers;
    QHash<QString, QList<Reply>> m_scripts;
    QHash<QString, std::function<Reply(const Request &)>> m_handlers;
    QList<Request> m_requests;
    QMultiHash<QString, std::pair<QPointer<QTcpSocket>, Reply>> m_held;
    QSet<QString> m_released;
};
