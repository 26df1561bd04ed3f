#include "TestSupport.h"
#include "app/SingleInstance.h"

#include <QLocalSocket>
#include <QProcess>
#include <QSignalSpy>

#include <memory>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// The real program with the arguments, started; the test's event loop keeps answering it.
std::unique_ptr<QProcess> launch(const QStringList &arguments)
{
    auto program = std::make_unique<QProcess>();
    program->start(QStringLiteral(PELMORA_PROGRAM), arguments);
    return program;
}

bool exitedCleanly(const QProcess &program)
{
    return program.state() == QProcess::NotRunning && program.exitStatus() == QProcess::NormalExit && program.exitCode() == 0;
}

// Writes raw bytes to the running instance, as any program of the user could.
void sendRaw(const QByteArray &bytes)
{
    QLocalSocket socket;
    socket.connectToServer(SingleInstance::socketPath());
    QVERIFY(socket.waitForConnected(2000));
    socket.write(bytes);
    QVERIFY(socket.waitForBytesWritten(2000));
    socket.disconnectFromServer();
}

struct Received
{
    explicit Received(SingleInstance &instance)
    {
        QObject::connect(&instance, &SingleInstance::urlReceived, &instance, [this](const QString &url) { messages.append(url); });
        QObject::connect(&instance, &SingleInstance::reopenRequested, &instance,
                         [this] { messages.append(SingleInstance::reopenMessage); });
    }
    QStringList messages;
};

} // namespace

class TestSingleInstance : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void aSecondLaunchHandsOverItsUrlsOrReopen()
    {
        SingleInstance running;
        QVERIFY(running.listen());
        Received received(running);

        const auto withUrl = launch({u"pelmora-mac://next"_qs});
        QTRY_COMPARE_WITH_TIMEOUT(received.messages, QStringList{u"pelmora-mac://next"_qs}, 20000);
        QTRY_VERIFY_WITH_TIMEOUT(exitedCleanly(*withUrl), 20000);

        const auto plain = launch({});
        QTRY_COMPARE_WITH_TIMEOUT(received.messages.value(1), SingleInstance::reopenMessage, 20000);
        QTRY_VERIFY_WITH_TIMEOUT(exitedCleanly(*plain), 20000);

        // Other arguments stay behind; the URLs go in order.
        const auto several = launch({u"--autostart"_qs, u"pelmora-mac://off"_qs, u"https://example.org"_qs, u"pelmora-mac://window"_qs});
        QTRY_COMPARE_WITH_TIMEOUT(received.messages.mid(2), (QStringList{u"pelmora-mac://off"_qs, u"pelmora-mac://window"_qs}), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(exitedCleanly(*several), 20000);
    }

    void theSocketIsTheUsersAlone()
    {
        SingleInstance running;
        QVERIFY(running.listen());
        const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
                                                | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
        QCOMPARE(QFile::permissions(SingleInstance::socketPath()) & others, QFileDevice::Permissions());
        QCOMPARE(QFileInfo(SingleInstance::socketPath()).path(), qEnvironmentVariable("XDG_RUNTIME_DIR"));
    }

    void onlyOneInstanceListens()
    {
        SingleInstance first;
        QVERIFY(first.listen());
        SingleInstance second;
        QVERIFY(!second.listen());
    }

    void aSocketLeftBehindIsReplaced()
    {
        // A socket file whose instance ended without removing it.
        const QByteArray path = SingleInstance::socketPath().toUtf8();
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        qstrncpy(address.sun_path, path.constData(), sizeof(address.sun_path));
        QCOMPARE(::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof(address)), 0);
        ::close(fd);
        QVERIFY(QFileInfo::exists(QString::fromUtf8(path)));

        SingleInstance instance;
        QVERIFY(instance.listen());
        Received received(instance);
        QVERIFY(SingleInstance::send({u"pelmora-mac://next"_qs}));
        QTRY_COMPARE(received.messages, QStringList{u"pelmora-mac://next"_qs});
    }

    void onlyItsOwnMessagesAreTaken()
    {
        SingleInstance running;
        QVERIFY(running.listen());
        Received received(running);

        sendRaw("rm -rf ~\n"
                "pelmora-mac://next\x07\n"
                "https://example.org\n"
                "reopen now\n"
                "pelmora-mac://" + QByteArray(SingleInstance::maxMessageLength, 'x') + "\n"
                "pelmora-mac://window\n");
        QTRY_COMPARE(received.messages, QStringList{u"pelmora-mac://window"_qs});

        // A message that never ends is cut off with its connection.
        QLocalSocket flood;
        flood.connectToServer(SingleInstance::socketPath());
        QVERIFY(flood.waitForConnected(2000));
        QSignalSpy closed(&flood, &QLocalSocket::disconnected);
        flood.write("pelmora-mac://" + QByteArray(4 * SingleInstance::maxMessageLength, 'y'));
        QVERIFY(closed.wait(5000));

        QVERIFY(SingleInstance::send({SingleInstance::reopenMessage}));
        QTRY_COMPARE(received.messages, (QStringList{u"pelmora-mac://window"_qs, SingleInstance::reopenMessage}));
    }
};

PELMORA_TEST_MAIN(QCoreApplication, TestSingleInstance)
#include "tst_SingleInstance.moc"
