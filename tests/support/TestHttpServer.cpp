/*
 * Serves HTTP on a loopback port the system picks. Each accepted socket, owned by the server,
 * buffers bytes until a whole request (headers plus any Content-Length body) has arrived; the
 * request is then logged and given a reply from a handler, a script or a 404. That reply may stall
 * forever, wait for release(), wait on a timer, or go out at once, and answer() closes the
 * connection once it is written, at the end of trickle() if the body is trickled.
 */
#include "TestHttpServer.h"

#include <QTcpSocket>
#include <QTimer>

TestHttpServer::TestHttpServer(QObject *parent)
    : QObject(parent)
{
    // Port 0 lets the system choose a free port, which baseUrl() reads back.
    m_server.listen(QHostAddress::LocalHost, 0);
    connect(&m_server, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket *socket = m_server.nextPendingConnection()) {
            // Parented to the server, so sockets still open when it is destroyed go with it.
            socket->setParent(this);
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onReadyRead(socket); });
            connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
                // Drops any partial request, so a later socket at the same address starts with an
                // empty buffer.
                m_buffers.remove(socket);
                socket->deleteLater();
            });
        }
    });
}

QUrl TestHttpServer::baseUrl() const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort()));
}

void TestHttpServer::script(const QString &path, const QList<Reply> &replies)
{
    m_scripts[path] = replies;
    // A new script also undoes an earlier release, so held replies in it are held again.
    m_released.remove(path);
}

void TestHttpServer::handle(const QString &path, std::function<Reply(const Request &)> handler)
{
    m_handlers[path] = std::move(handler);
}

QList<TestHttpServer::Request> TestHttpServer::requests(const QString &path) const
{
    QList<Request> matching;
    for (const Request &r : m_requests)
        if (r.path == path)
            matching.append(r);
    return matching;
}

void TestHttpServer::onReadyRead(QTcpSocket *socket)
{
    // One answer per connection: a request sent on a connection already closing is not taken, so
    // the client sends it again on a new one and the log holds it once.
    if (socket->state() != QAbstractSocket::ConnectedState)
        return;
    QByteArray &buffer = m_buffers[socket];
    buffer += socket->readAll();
    // Until the blank line ending the headers arrives, the bytes stay buffered for the next
    // readyRead.
    const qsizetype headerEnd = buffer.indexOf("\r\n\r\n");
    if (headerEnd < 0)
        return;

    const QList<QByteArray> lines = buffer.left(headerEnd).split('\n');
    // "GET /1.jpg?x=2 HTTP/1.1" gives method GET and target /1.jpg?x=2.
    const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
    Request request;
    request.method = requestLine.value(0);
    request.target = requestLine.value(1);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype colon = lines[i].indexOf(':');
        // Names are lowercased so a lookup such as content-length matches any case the client
        // sent; lines with nothing before a colon are skipped.
        if (colon > 0)
            request.headers.insert(lines[i].left(colon).trimmed().toLower(), lines[i].mid(colon + 1).trimmed());
    }
    // A missing or unreadable Content-Length counts as 0, so a request without a body is complete
    // as soon as its headers are.
    const qsizetype bodyLength = request.headers.value("content-length").toLongLong();
    // Headers ending at offset 100 with Content-Length 10 need 114 buffered bytes: 100, then 4 for
    // the blank line, then 10.
    if (buffer.size() < headerEnd + 4 + bodyLength)
        return;
    // Bytes past this request are discarded, since a connection gets only one answer.
    buffer.clear();

    // The target holds only a path and query, so a placeholder scheme and host let QUrl split
    // them.
    const QUrl url(QStringLiteral("http://localhost") + QString::fromLatin1(request.target));
    request.path = url.path();
    request.query = QUrlQuery(url);
    m_requests.append(request);

    const Reply reply = replyFor(request);
    // The request stays logged and its socket open until the client closes it.
    if (reply.stall)
        return;
    if (reply.held && !m_released.contains(request.path)) {
        m_held.insert(request.path, {socket, reply});
        return;
    }
    // The timer is parented to the socket, so nothing is written if the socket is gone before it
    // fires.
    if (reply.delayMs > 0)
        QTimer::singleShot(reply.delayMs, socket, [this, socket, reply] { answer(socket, reply); });
    else
        answer(socket, reply);
}

void TestHttpServer::release(const QString &path)
{
    // QPointer turns sockets closed in the meantime into null, and their replies are dropped with
    // the rest.
    for (const auto &[socket, reply] : m_held.values(path)) {
        if (socket)
            answer(socket, reply);
    }
    m_held.remove(path);
    m_released.insert(path);
}

TestHttpServer::Reply TestHttpServer::replyFor(const Request &request)
{
    if (const auto handler = m_handlers.constFind(request.path); handler != m_handlers.constEnd())
        return (*handler)(request);
    auto script = m_scripts.find(request.path);
    if (script == m_scripts.end() || script->isEmpty())
        return {404, "text/plain", "not found"};
    // The last reply is never taken, so it repeats: a script of 500 then 200 answers 500 once and
    // 200 from then on.
    return script->size() > 1 ? script->takeFirst() : script->first();
}

TestHttpServer::Reply TestHttpServer::Reply::cutShort() const
{
    Reply cut = *this;
    cut.declareLength = false;
    // Rounded down: a 9-byte body sends 4 bytes and closes, and with no Content-Length the client
    // cannot tell it stopped early.
    cut.cutAfter = body.size() / 2;
    return cut;
}

TestHttpServer::Reply TestHttpServer::Reply::trickling() const
{
    Reply slow = *this;
    slow.trickleMs = 20;
    return slow;
}

TestHttpServer::Reply TestHttpServer::Reply::oversized(qsizetype size) const
{
    Reply large = *this;
    large.declareLength = false;
    // A 10-byte body made oversized to 100 gets 90 spaces.
    large.body += QByteArray(size - body.size(), ' ');
    return large;
}

void TestHttpServer::answer(QTcpSocket *socket, const Reply &reply)
{
    QByteArray head = "HTTP/1.1 " + QByteArray::number(reply.status) + " Scripted\r\n";
    if (!reply.contentType.isEmpty())
        head += "Content-Type: " + reply.contentType + "\r\n";
    if (reply.declareLength)
        head += "Content-Length: " + QByteArray::number(reply.body.size()) + "\r\n";
    head += "Connection: close\r\n\r\n";
    // A cutAfter of -1 sends the whole body; the head always goes out in full.
    const QByteArray body = reply.cutAfter >= 0 ? reply.body.left(reply.cutAfter) : reply.body;
    if (reply.trickleMs > 0) {
        socket->write(head);
        trickle(socket, body, reply.trickleMs);
        return;
    }
    socket->write(head + body);
    socket->disconnectFromHost();
}

void TestHttpServer::trickle(QTcpSocket *socket, const QByteArray &body, int intervalMs)
{
    // The timer goes with the socket when the client gives up and the connection closes.
    auto *timer = new QTimer(socket);
    timer->setInterval(intervalMs);
    // sent lives in the mutable lambda and advances one byte per tick, so a 50-byte body takes 51
    // ticks, about a second at 20 ms, the last one closing the connection.
    connect(timer, &QTimer::timeout, socket, [socket, timer, body, sent = qsizetype(0)]() mutable {
        if (sent == body.size()) {
            timer->stop();
            socket->disconnectFromHost();
            return;
        }
        socket->write(body.mid(sent++, 1));
    });
    timer->start();
}
