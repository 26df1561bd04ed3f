#include "SingleInstance.h"

#include <QLocalSocket>
#include <QStandardPaths>

namespace {

constexpr int connectMilliseconds = 1000;
constexpr int writeMilliseconds = 2000;

} // namespace

const QString SingleInstance::reopenMessage = QStringLiteral("reopen");

SingleInstance::SingleInstance(QObject *parent)
    : QObject(parent)
{
    m_server.setSocketOptions(QLocalServer::UserAccessOption);
    connect(&m_server, &QLocalServer::newConnection, this, &SingleInstance::accept);
}

QString SingleInstance::socketPath()
{
    // $XDG_RUNTIME_DIR, or a folder of the user's own that Qt makes when it is unset.
    return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation) + QStringLiteral("/pelmora.socket");
}

bool SingleInstance::isAcceptable(const QString &message)
{
    if (message == reopenMessage)
        return true;
    if (!message.startsWith(QLatin1String("pelmora-mac:")) || message.size() > maxMessageLength)
        return false;
    return std::none_of(message.cbegin(), message.cend(), [](QChar c) { return c.category() == QChar::Other_Control; });
}

bool SingleInstance::listen()
{
    // Asked first: listening with user-only access puts a new socket in place of any old one,
    // which would take the running instance's place.
    const QString path = socketPath();
    QLocalSocket probe;
    probe.connectToServer(path);
    if (probe.waitForConnected(connectMilliseconds))
        return false;
    QLocalServer::removeServer(path);
    return m_server.listen(path);
}

bool SingleInstance::send(const QStringList &messages)
{
    QLocalSocket socket;
    socket.connectToServer(socketPath());
    if (!socket.waitForConnected(connectMilliseconds))
        return false;
    for (const QString &message : messages)
        socket.write(message.toUtf8() + '\n');
    const bool written = socket.waitForBytesWritten(writeMilliseconds) || socket.bytesToWrite() == 0;
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState)
        socket.waitForDisconnected(writeMilliseconds);
    return written;
}

void SingleInstance::accept()
{
    while (QLocalSocket *socket = m_server.nextPendingConnection()) {
        m_pending.insert(socket, {});
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { read(socket); });
        connect(socket, &QLocalSocket::disconnected, this, [this, socket] {
            m_pending.remove(socket);
            socket->deleteLater();
        });
        read(socket);
    }
}

void SingleInstance::read(QLocalSocket *socket)
{
    QByteArray &pending = m_pending[socket];
    pending += socket->readAll();
    qsizetype end;
    while ((end = pending.indexOf('\n')) >= 0) {
        const QString message = QString::fromUtf8(pending.left(end));
        pending.remove(0, end + 1);
        if (!isAcceptable(message))
            continue;
        if (message == reopenMessage)
            Q_EMIT reopenRequested();
        else
            Q_EMIT urlReceived(message);
    }
    if (pending.size() > maxMessageLength) {
        m_pending.remove(socket);
        socket->abort();
    }
}
