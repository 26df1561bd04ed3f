/*
 * Tests single-instance startup. The first process takes a lock and listens on a user-only local
 * socket in the runtime folder. Later launches pass their pelmora-mac URLs to it, or a reopen
 * request when they have none, and then exit. Some tests start the real program or the reduced
 * INSTANCE_LAUNCH helper as child processes with runtime folders of their own, while others create
 * SingleInstance objects in this process and record their signals in order through Received. A
 * held launch prints ready and waits until its standard input closes, which lets many launches be
 * released together through one shared pipe.
 */
#include "TestSupport.h"
#include "app/SingleInstance.h"

#include <QLocalSocket>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSignalSpy>

#include <functional>
#include <memory>

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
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

// The launch reduced to its single-instance start, in a runtime folder of its own, held until its
// input ends.
std::unique_ptr<QProcess> held(const QString &runtime, const QStringList &arguments = {}, const QString &temporary = {},
                               const std::function<void()> &inChild = {})
{
    auto program = std::make_unique<QProcess>();
    // The modifier runs in the child after fork and before exec; here it is used to replace the
    // child's standard input.
    if (inChild)
        program->setChildProcessModifier(inChild);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // An empty runtime removes XDG_RUNTIME_DIR altogether, so the launch falls back to
    // runtime-<user> under TMPDIR, as aRefusedRuntimeFolder expects.
    if (runtime.isEmpty())
        environment.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    else
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    if (!temporary.isEmpty())
        environment.insert(QStringLiteral("TMPDIR"), temporary);
    program->setProcessEnvironment(environment);
    program->start(QStringLiteral(INSTANCE_LAUNCH), arguments);
    return program;
}

void go(QProcess &program)
{
    // Closing standard input is what releases a held launch.
    program.closeWriteChannel();
}

void end(QProcess &program)
{
    // Kills the launch and then waits, so no child outlives the test.
    program.kill();
    QVERIFY(program.waitForFinished());
}

// What the launch has printed since it was ready, one line after the other.
QString printed(QProcess &program)
{
    // peek leaves the bytes in the buffer, so a later call sees the same lines again plus any new
    // ones.
    QString text = QString::fromUtf8(program.peek(program.bytesAvailable()));
    // Drops the leading ready line and joins the rest with commas; for example,
    // "ready\nrunning\nreopen\n" becomes "running,reopen".
    return text.remove(QRegularExpression(u"^ready\n"_qs)).trimmed().replace(u'\n', u',');
}

// What became of a launch: handed over, still running with what it printed, or another end.
QString outcome(QProcess &program)
{
    // A launch still running reports its output, so a listener that took a partner's reopen reads
    // "running: running,reopen".
    if (program.state() != QProcess::NotRunning)
        return QStringLiteral("running: ") + printed(program);
    if (program.exitStatus() == QProcess::NormalExit && program.exitCode() == 0)
        return QStringLiteral("handed over");
    return QStringLiteral("ended with %1").arg(program.exitCode());
}

// What the launch has told on stderr so far.
QString told(QProcess &program)
{
    // peek reads the current read channel, so stderr is selected briefly and stdout is restored
    // for printed().
    program.setReadChannel(QProcess::StandardError);
    const QByteArray text = program.peek(program.bytesAvailable());
    program.setReadChannel(QProcess::StandardOutput);
    return QString::fromUtf8(text);
}

bool exitedCleanly(const QProcess &program)
{
    return program.state() == QProcess::NotRunning && program.exitStatus() == QProcess::NormalExit && program.exitCode() == 0;
}

QString privateFolder(const QString &path)
{
    // Mode 0700: the aRefusedRuntimeFolder cases show that a runtime folder must belong to the
    // user alone.
    QDir().mkpath(path);
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return path;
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
    // Collects messages in arrival order, each URL as it came and a reopen request as
    // MessageReader::reopen, so one list checks both kinds and their order.
    explicit Received(SingleInstance &instance)
    {
        QObject::connect(&instance, &SingleInstance::urlReceived, &instance, [this](const QString &url) { messages.append(url); });
        QObject::connect(&instance, &SingleInstance::reopenRequested, &instance,
                         [this] { messages.append(MessageReader::reopen); });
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
        // Listening means this object took the lock and serves the socket; the real program
        // launched below becomes the second instance.
        QCOMPARE(running.claim(), SingleInstance::Claim::Listening);
        Received received(running);

        const auto withUrl = launch({u"pelmora-mac://next"_qs});
        QTRY_COMPARE_WITH_TIMEOUT(received.messages, QStringList{u"pelmora-mac://next"_qs}, 20000);
        QTRY_VERIFY_WITH_TIMEOUT(exitedCleanly(*withUrl), 20000);

        const auto plain = launch({});
        // value(1) is empty until the second message arrives, so the comparison fails and retries
        // until then.
        QTRY_COMPARE_WITH_TIMEOUT(received.messages.value(1), MessageReader::reopen, 20000);
        QTRY_VERIFY_WITH_TIMEOUT(exitedCleanly(*plain), 20000);

        // Other arguments stay behind; the URLs go in order.
        const auto several = launch({u"--autostart"_qs, u"pelmora-mac://off"_qs, u"https://example.org"_qs, u"pelmora-mac://window"_qs});
        // mid(2) skips the two earlier messages; only the two pelmora-mac URLs arrive, in argument
        // order.
        QTRY_COMPARE_WITH_TIMEOUT(received.messages.mid(2), (QStringList{u"pelmora-mac://off"_qs, u"pelmora-mac://window"_qs}), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(exitedCleanly(*several), 20000);

        // One argument is one message: one holding a line feed is refused, not cut in two.
        const auto twoInOne = launch({u"pelmora-mac://x\npelmora-mac://next"_qs, u"pelmora-mac://settings"_qs});
        QVERIFY(twoInOne->waitForFinished(20000));
        // The launch refuses the argument with a line feed and exits with 1, yet the valid second
        // URL still arrives after the four earlier messages.
        QCOMPARE(twoInOne->exitCode(), 1);
        QVERIFY(twoInOne->readAllStandardError().contains("control character"));
        QTRY_COMPARE_WITH_TIMEOUT(received.messages.mid(4), QStringList{u"pelmora-mac://settings"_qs}, 20000);
    }

    void twentyPairsStartedTogetherEndInOneInstanceEach()
    {
        // One gate for all: each launch's input is the same pipe, and all wake as it closes.
        int gate[2];
        // O_CLOEXEC keeps the original pipe ends out of every child; dup2 in the child copies the
        // read end onto stdin, and that copy survives exec.
        QCOMPARE(::pipe2(gate, O_CLOEXEC), 0);
        QTemporaryDir folders;
        std::vector<std::unique_ptr<QProcess>> launches;
        // Twenty runtime folders with two launches each, so every launch competes only with its
        // partner.
        for (int pair = 0; pair < 20; ++pair) {
            const QString runtime = privateFolder(folders.filePath(QString::number(pair)));
            for (int i = 0; i < 2; ++i)
                launches.push_back(held(runtime, {}, {}, [input = gate[0]] { ::dup2(input, STDIN_FILENO); }));
        }
        const auto ready = [&launches] {
            // Each launch prints ready before it waits on stdin; the pipe is closed only after all
            // forty are waiting.
            return std::all_of(launches.begin(), launches.end(), [](const auto &program) { return program->peek(6) == "ready\n"; });
        };
        QTRY_VERIFY_WITH_TIMEOUT(ready(), 60000);
        ::close(gate[0]);
        ::close(gate[1]);

        const auto outcomes = [&launches] {
            QStringList pairs;
            for (size_t i = 0; i < launches.size(); i += 2) {
                // Sorting makes the pair read the same whichever launch won: the winner keeps
                // running and has received its partner's reopen, and the partner handed over.
                QStringList two{outcome(*launches[i]), outcome(*launches[i + 1])};
                two.sort();
                pairs.append(two.join(u" + "));
            }
            return pairs;
        };
        QTRY_COMPARE_WITH_TIMEOUT(outcomes(), QStringList(20, u"handed over + running: running,reopen"_qs), 60000);
        for (const auto &program : launches) {
            // The winners are still running, so they are killed.
            if (program->state() != QProcess::NotRunning)
                end(*program);
        }
    }

    void aHolderThatDoesNotAnswerIsToldAndKept()
    {
        // The lock is held, as by an instance too busy to listen yet or at all.
        const QByteArray lockPath = QFileInfo(SingleInstance::socketPath()).dir().filePath(u"pelmora.lock"_qs).toUtf8();
        // The lock sits beside the socket as pelmora.lock; holding it here makes this process look
        // like an instance that never opened its socket.
        const int lock = ::open(lockPath.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        QVERIFY(lock >= 0);
        const auto release = qScopeGuard([lock] { ::close(lock); });
        // LOCK_NB makes the test fail at once instead of blocking when something else already
        // holds the lock.
        QCOMPARE(::flock(lock, LOCK_EX | LOCK_NB), 0);

        const auto second = launch({u"pelmora-mac://next"_qs});
        QVERIFY(second->waitForFinished(20000));
        QCOMPARE(second->exitCode(), 1);
        QCOMPARE(QString::fromUtf8(second->readAllStandardError()).trimmed(),
                 u"Pelmora is already running, but does not answer on %1."_qs.arg(SingleInstance::socketPath()));
        // The refused launch must not create a socket file.
        QVERIFY(!QFileInfo::exists(SingleInstance::socketPath()));
    }

    void theSocketIsTheUsersAlone()
    {
        SingleInstance running;
        QCOMPARE(running.claim(), SingleInstance::Claim::Listening);
        const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
                                                | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
        // Neither group nor other users may have any permission bit on the socket.
        QCOMPARE(QFile::permissions(SingleInstance::socketPath()) & others, QFileDevice::Permissions());
        // The socket lives directly in XDG_RUNTIME_DIR.
        QCOMPARE(QFileInfo(SingleInstance::socketPath()).path(), qEnvironmentVariable("XDG_RUNTIME_DIR"));
    }

    void onlyOneInstanceListens()
    {
        SingleInstance first;
        QCOMPARE(first.claim(), SingleInstance::Claim::Listening);
        Received received(first);
        SingleInstance second;
        // A second object sees the held lock and reports Another instead of listening; the static
        // send still reaches the first one.
        QCOMPARE(second.claim(), SingleInstance::Claim::Another);
        QVERIFY(SingleInstance::send({u"pelmora-mac://next"_qs}));
        QTRY_COMPARE(received.messages, QStringList{u"pelmora-mac://next"_qs});
    }

    void aSocketLeftBehindIsReplaced()
    {
        // A socket file whose instance ended without removing it.
        const QByteArray path = SingleInstance::socketPath().toUtf8();
        // Binding creates the socket file; closing it without unlinking leaves a file that no
        // process listens on.
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        qstrncpy(address.sun_path, path.constData(), sizeof(address.sun_path));
        QCOMPARE(::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof(address)), 0);
        ::close(fd);
        QVERIFY(QFileInfo::exists(QString::fromUtf8(path)));

        SingleInstance instance;
        // claim must find no listener behind the file, replace it and listen.
        QCOMPARE(instance.claim(), SingleInstance::Claim::Listening);
        Received received(instance);
        QVERIFY(SingleInstance::send({u"pelmora-mac://next"_qs}));
        QTRY_COMPARE(received.messages, QStringList{u"pelmora-mac://next"_qs});
    }

    // Without a runtime folder of the user's own, the launch says which and why, and runs.
    void aRefusedRuntimeFolder_data()
    {
        // The columns say whether a plain file occupies the fallback folder's place, whether
        // XDG_RUNTIME_DIR names a folder too, and which reason the message must give.
        QTest::addColumn<bool>("fileInItsPlace");
        QTest::addColumn<bool>("runtimeSet");
        QTest::addColumn<QString>("reason");
        QTest::newRow("a file in its place") << true << false << u"is not a folder"_qs;
        QTest::newRow("another user's") << false << false << u"belongs to another user (uid 65534)"_qs;
        QTest::newRow("both another user's") << false << true << u"belongs to another user (uid 65534)"_qs;
    }
    void aRefusedRuntimeFolder()
    {
        QFETCH(bool, fileInItsPlace);
        QFETCH(bool, runtimeSet);
        QFETCH(QString, reason);
        // Giving a folder to another owner with chown needs root; the plain-file row runs for
        // every user.
        if (!fileInItsPlace && ::geteuid() != 0)
            QSKIP("Only root can make a folder of another user.");
        QTemporaryDir temporary;
        // The fallback folder is runtime-<user name> under TMPDIR, which held sets to this
        // temporary folder.
        const QString fallback = temporary.filePath(u"runtime-"_qs + QString::fromLocal8Bit(::getpwuid(::geteuid())->pw_name));
        const QString named = temporary.filePath(u"named"_qs);
        if (fileInItsPlace) {
            QFile file(fallback);
            QVERIFY(file.open(QIODevice::WriteOnly));
        } else {
            for (const QString &folder : {fallback, named}) {
                privateFolder(folder);
                QCOMPARE(::chown(QFile::encodeName(folder).constData(), 65534, 65534), 0);
            }
        }

        // Without runtimeSet, XDG_RUNTIME_DIR is removed and only the fallback is tried; with it,
        // the named folder is refused as well, and its message is checked below.
        const auto program = held(runtimeSet ? named : QString(), {}, temporary.path());
        go(*program);
        // The launch keeps running on its own and prints only running, since no other instance
        // exists to reach.
        QTRY_COMPARE(outcome(*program), u"running: running"_qs);
        const QString ending = u"Pelmora runs without its socket: links and later launches cannot reach it."_qs;
        QTRY_VERIFY2(told(*program).contains(ending), qPrintable(told(*program)));
        QVERIFY2(told(*program).contains(fallback + u' ' + reason), qPrintable(told(*program)));
        QCOMPARE(told(*program).contains(named + u' ' + reason), runtimeSet);
        end(*program);
    }

    // A socket path too long for a socket address: the first runs without it, a second says so.
    void aSocketPathTooLong()
    {
        QTemporaryDir temporary;
        // filePath adds a slash, so the runtime path is 121 characters and the socket path 136,
        // over the 107 bytes that sun_path can hold before its terminating null.
        const QString runtime = privateFolder(temporary.filePath(QString(120 - temporary.path().size(), u'r')));
        const QString socket = runtime + u"/pelmora.socket"_qs;
        const auto first = held(runtime);
        go(*first);
        QTRY_COMPARE(outcome(*first), u"running: running"_qs);
        const QString expected = u"the socket path %1 is too long (%2 bytes; at most 107)"_qs.arg(socket).arg(socket.size());
        QTRY_VERIFY2(told(*first).contains(u"Pelmora: "_qs + expected), qPrintable(told(*first)));

        // The second launch finds the lock taken but no reachable socket, and reports the same
        // reason.
        const auto second = held(runtime, {u"pelmora-mac://next"_qs});
        go(*second);
        QVERIFY(second->waitForFinished());
        QCOMPARE(second->exitCode(), 1);
        QCOMPARE(QString::fromUtf8(second->readAllStandardError()).trimmed(),
                 u"Pelmora is already running, but cannot be reached: "_qs + expected + u'.');
        end(*first);
    }

    void onlyItsOwnMessagesAreTaken()
    {
        SingleInstance running;
        QCOMPARE(running.claim(), SingleInstance::Claim::Listening);
        Received received(running);

        sendRaw("rm -rf ~\n"
                "pelmora-mac://next\x07\n"
                "pelmora-mac://next\r\n"
                "https://example.org\n"
                "reopen now\n"
                "pelmora-mac://semc@window/\n"
                "pelmora-mac://nextpicture\n"
                "pelmora-mac://" + QByteArray(MessageReader::maxLength, 'x') + "\n"
                "pelmora-mac://window\n");
        QTRY_COMPARE(received.messages, QStringList{u"pelmora-mac://window"_qs});

        // A message that never ends is cut off with its connection.
        QLocalSocket flood;
        flood.connectToServer(SingleInstance::socketPath());
        QVERIFY(flood.waitForConnected(2000));
        QSignalSpy closed(&flood, &QLocalSocket::disconnected);
        // Four times the maximum length with no line end; the instance must close the connection
        // instead of buffering more.
        flood.write("pelmora-mac://" + QByteArray(4 * MessageReader::maxLength, 'y'));
        QVERIFY(closed.wait(5000));

        // After the flood, a new well-formed client is still served, and the reopen arrives after
        // the earlier URL.
        QVERIFY(SingleInstance::send({MessageReader::reopen}));
        QTRY_COMPARE(received.messages, (QStringList{u"pelmora-mac://window"_qs, MessageReader::reopen}));
    }
};

PELMORA_TEST_MAIN(QCoreApplication, TestSingleInstance)
#include "tst_SingleInstance.moc"
