#include "DesktopSession.h"

#include "RootWindow.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QFile>
#include <QFileInfo>

#include <cstring>
#include <optional>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// The process at the other end of a local socket, when it runs as this user.
std::optional<pid_t> peerOf(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    sockaddr_un address{};
    if (name.size() >= qsizetype(sizeof address.sun_path))
        return std::nullopt;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return std::nullopt;
    std::optional<pid_t> peer;
    ucred credentials{};
    socklen_t length = sizeof credentials;
    if (::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0
        && ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &length) == 0 && credentials.uid == ::getuid())
        peer = credentials.pid;
    ::close(fd);
    return peer;
}

// sway's command socket: the one SWAYSOCK names, else, when the Wayland compositor this session
// talks to is sway, the socket sway makes for itself.
QString swayCommandSocket()
{
    const QString named = qEnvironmentVariable("SWAYSOCK");
    if (!named.isEmpty())
        return QFileInfo(named).exists() ? named : QString();
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    const QString display = qEnvironmentVariable("WAYLAND_DISPLAY");
    if (runtime.isEmpty() || display.isEmpty())
        return {};
    const std::optional<pid_t> compositor = peerOf(display.startsWith(u'/') ? display : runtime + u'/' + display);
    if (!compositor)
        return {};
    QFile comm(u"/proc/%1/comm"_s.arg(*compositor));
    if (!comm.open(QIODevice::ReadOnly) || comm.readAll().trimmed() != "sway")
        return {};
    const QString socket = runtime + u"/sway-ipc.%1.%2.sock"_s.arg(::getuid()).arg(*compositor);
    return QFileInfo(socket).exists() ? socket : QString();
}

} // namespace

DesktopSession DesktopSession::ofThisProcess()
{
    DesktopSession session;
    session.currentDesktop = qEnvironmentVariable("XDG_CURRENT_DESKTOP");
    session.sessionDesktop = qEnvironmentVariable("XDG_SESSION_DESKTOP");
    session.desktopSession = qEnvironmentVariable("DESKTOP_SESSION");
    // Listing the names starts no service, unlike asking one of them.
    const QDBusConnection bus = QDBusConnection::sessionBus();
    if (bus.isConnected() && bus.interface())
        session.busNames = bus.interface()->registeredServiceNames().value();
    session.windowManager = RootWindow::windowManagerName();
    session.swaySocket = swayCommandSocket();
    return session;
}
