#include "SingleInstance.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QThread>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

constexpr int probeMilliseconds = 1000;
// How long a launch waits for the lock's holder to listen: it takes the lock a moment before.
constexpr int answerMilliseconds = 3000;
constexpr unsigned long retryMilliseconds = 20;
constexpr int writeMilliseconds = 2000;

// $XDG_RUNTIME_DIR, or a folder of the user's own that Qt makes when it is unset or unfit; empty
// when neither is the user's alone.
QString runtimeFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
}

// Why a folder Qt refused as the runtime folder is unfit.
QString refusal(const QString &folder)
{
    struct stat info {};
    if (::stat(QFile::encodeName(folder).constData(), &info) != 0)
        return QStringLiteral("cannot be made (%1)").arg(QString::fromLocal8Bit(std::strerror(errno)));
    if (!S_ISDIR(info.st_mode))
        return QStringLiteral("is not a folder");
    if (info.st_uid != ::geteuid())
        return QStringLiteral("belongs to another user (uid %1)").arg(info.st_uid);
    if ((info.st_mode & 0777) != 0700)
        return QStringLiteral("is open to other users");
    return QStringLiteral("cannot be used");
}

// Each folder Qt tried, in its order, with what is wrong with it.
QString refusals()
{
    QStringList folders;
    const QString named = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!named.isEmpty())
        folders.append(named);
    const passwd *user = ::getpwuid(::geteuid());
    folders.append(QDir::tempPath() + QStringLiteral("/runtime-") + (user ? QString::fromLocal8Bit(user->pw_name) : QString()));
    QStringList reasons;
    for (const QString &folder : std::as_const(folders))
        reasons.append(folder + u' ' + refusal(folder));
    return reasons.join(QStringLiteral("; "));
}

QString alone(const QString &why)
{
    return QStringLiteral("Pelmora: %1. Pelmora runs without its socket: links and later launches cannot reach it.").arg(why);
}

// A socket's path, with its terminating zero, fits the socket address.
bool fitsSocketAddress(const QString &path)
{
    return QFile::encodeName(path).size() < qsizetype(sizeof(sockaddr_un::sun_path));
}

QString tooLong(const QString &path)
{
    return QStringLiteral("the socket path %1 is too long (%2 bytes; at most %3)")
        .arg(path)
        .arg(QFile::encodeName(path).size())
        .arg(sizeof(sockaddr_un::sun_path) - 1);
}

void tell(const QString &text)
{
    std::fprintf(stderr, "%s\n", qPrintable(text));
}

} // namespace

SingleInstance::SingleInstance(QObject *parent)
    : QObject(parent)
{
    m_server.setSocketOptions(QLocalServer::UserAccessOption);
    connect(&m_server, &QLocalServer::newConnection, this, &SingleInstance::accept);
}

SingleInstance::~SingleInstance()
{
    // The socket goes before the lock, so that the next holder never finds it.
    m_server.close();
    if (m_lock >= 0)
        ::close(m_lock);
}

QString SingleInstance::socketPath()
{
    const QString folder = runtimeFolder();
    return folder.isEmpty() ? QString() : folder + QStringLiteral("/pelmora.socket");
}

SingleInstance::Claim SingleInstance::claim()
{
    const QString folder = runtimeFolder();
    if (folder.isEmpty()) {
        m_problem = alone(QStringLiteral("there is no runtime folder of your own for its socket: %1").arg(refusals()));
        return Claim::Alone;
    }
    const QString lockPath = folder + QStringLiteral("/pelmora.lock");
    m_lock = ::open(QFile::encodeName(lockPath).constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    bool holder = false;
    int error = errno;
    if (m_lock >= 0) {
        holder = ::flock(m_lock, LOCK_EX | LOCK_NB) == 0;
        error = errno;
        if (!holder && error != EWOULDBLOCK) {
            ::close(m_lock);
            m_lock = -1;
        }
    }
    if (m_lock < 0) {
        m_problem = alone(QStringLiteral("the lock file %1 cannot be taken (%2)").arg(lockPath, QString::fromLocal8Bit(std::strerror(error))));
        return Claim::Alone;
    }
    const QString path = socketPath();
    if (!holder) {
        if (fitsSocketAddress(path))
            return Claim::Another;
        m_problem = QStringLiteral("Pelmora is already running, but cannot be reached: %1.").arg(tooLong(path));
        return Claim::Unreachable;
    }
    if (!fitsSocketAddress(path)) {
        m_problem = alone(tooLong(path));
        return Claim::Alone;
    }
    // An instance that took no lock, of an earlier version, may be listening: it keeps its
    // place. Listening with user-only access puts a new socket in place of any old one.
    QLocalSocket probe;
    probe.connectToServer(path);
    if (probe.waitForConnected(probeMilliseconds))
        return Claim::Another;
    QLocalServer::removeServer(path);
    if (!m_server.listen(path)) {
        m_problem = alone(QStringLiteral("cannot listen on %1 (%2)").arg(path, m_server.errorString()));
        return Claim::Alone;
    }
    return Claim::Listening;
}

bool SingleInstance::send(const QStringList &messages)
{
    const QString path = socketPath();
    if (path.isEmpty())
        return false;
    QLocalSocket socket;
    // The holder of the lock may have taken it a moment ago, and listen soon.
    const QDeadlineTimer deadline(answerMilliseconds);
    for (;;) {
        socket.connectToServer(path);
        if (socket.waitForConnected(int(deadline.remainingTime())))
            break;
        if (deadline.hasExpired())
            return false;
        QThread::msleep(retryMilliseconds);
    }
    socket.write(MessageReader::lines(messages));
    const bool written = socket.waitForBytesWritten(writeMilliseconds) || socket.bytesToWrite() == 0;
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState)
        socket.waitForDisconnected(writeMilliseconds);
    return written;
}

std::optional<int> SingleInstance::start(const QStringList &urls)
{
    switch (claim()) {
    case Claim::Listening:
        return std::nullopt;
    case Claim::Alone:
        tell(m_problem);
        return std::nullopt;
    case Claim::Unreachable:
        tell(m_problem);
        return 1;
    case Claim::Another:
        break;
    }
    QStringList messages = urls.isEmpty() ? QStringList{MessageReader::reopen} : urls;
    // One argument is one message: one holding a line feed would be several.
    const qsizetype refused = messages.removeIf([](const QString &message) { return !MessageReader::sendable(message); });
    if (refused > 0)
        tell(QStringLiteral("Pelmora: an argument holding a control character is refused."));
    if (!messages.isEmpty() && !send(messages)) {
        tell(QStringLiteral("Pelmora is already running, but does not answer on %1.").arg(socketPath()));
        return 1;
    }
    return refused > 0 ? 1 : 0;
}

void SingleInstance::accept()
{
    while (QLocalSocket *socket = m_server.nextPendingConnection()) {
        m_readers.insert(socket, {});
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { read(socket); });
        connect(socket, &QLocalSocket::disconnected, this, [this, socket] {
            m_readers.remove(socket);
            socket->deleteLater();
        });
        read(socket);
    }
}

void SingleInstance::read(QLocalSocket *socket)
{
    const auto reader = m_readers.find(socket);
    if (reader == m_readers.end())
        return;
    const QStringList messages = reader->read(socket->readAll());
    for (const QString &message : messages) {
        if (message == MessageReader::reopen)
            Q_EMIT reopenRequested();
        else
            Q_EMIT urlReceived(message);
    }
    if (reader->overflowed()) {
        m_readers.erase(reader);
        socket->abort();
    }
}
