#include "TestSupport.h"
#include "platform/IniSettingsStore.h"
#include "platform/TerminationSignals.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTimer>

#include <csignal>
#include <cstdio>
#include <functional>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString &path, const QByteArray &data)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(data);
}

// Counts how often a file of a folder is put in place whole (renamed to its name), as each save
// of the settings does.
class Replacements
{
public:
    explicit Replacements(const QString &folder)
        : m_fd(inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        inotify_add_watch(m_fd, QFile::encodeName(folder).constData(), IN_MOVED_TO);
    }
    ~Replacements() { ::close(m_fd); }

    int of(const QByteArray &name)
    {
        alignas(inotify_event) char buffer[4096];
        ssize_t length = 0;
        while ((length = ::read(m_fd, buffer, sizeof buffer)) > 0) {
            for (char *at = buffer; at < buffer + length;) {
                const auto *event = reinterpret_cast<const inotify_event *>(at);
                if (event->len > 0 && name == event->name)
                    ++m_count;
                at += sizeof(inotify_event) + event->len;
            }
        }
        return m_count;
    }

private:
    int m_fd;
    int m_count = 0;
};

// What `code` writes to stderr.
QByteArray stderrOf(const std::function<void()> &code)
{
    QTemporaryFile capture;
    if (!capture.open())
        return {};
    std::fflush(stderr);
    const int saved = ::dup(STDERR_FILENO);
    ::dup2(capture.handle(), STDERR_FILENO);
    code();
    std::fflush(stderr);
    ::dup2(saved, STDERR_FILENO);
    ::close(saved);
    capture.seek(0);
    return capture.readAll();
}

} // namespace

class TestSettingsFile : public QObject
{
    Q_OBJECT

    QTemporaryDir m_folder;
    QString m_path;

private Q_SLOTS:
    void init()
    {
        QVERIFY(m_folder.isValid());
        m_path = m_folder.filePath(QStringLiteral("Pelmora.conf"));
        QFile::remove(m_path);
    }

    // The writes of one turn of the event loop reach the file together, after that turn: the
    // turn itself never waits for the file.
    void writesOfOneTurnAreSavedOnce()
    {
        writeFile(m_path, "[General]\nmanualCity=Saint-Malo\n");
        IniSettingsStore store(m_path);
        Replacements replacements(m_folder.path());
        for (int offset = 1; offset <= 50; ++offset)
            store.setValue(QStringLiteral("paintingOffset"), offset);
        store.remove(QStringLiteral("manualCity"));
        QCOMPARE(store.value(QStringLiteral("paintingOffset")).toInt(), 50);
        QVERIFY(!store.value(QStringLiteral("manualCity")).isValid());
        QCOMPARE(contents(m_path), QByteArray("[General]\nmanualCity=Saint-Malo\n"));

        QTRY_COMPARE(contents(m_path), QByteArray("[General]\npaintingOffset=50\n"));
        QCOMPARE(replacements.of("Pelmora.conf"), 1);
    }

    // What must survive a kill right after it is written: once saved() finishes the file holds
    // it, with no turn of the event loop in between.
    void savedFinishesOnceTheFileHoldsTheWrites()
    {
        IniSettingsStore store(m_path);
        store.setValue(QStringLiteral("perDisplay"), true);
        store.saved().waitForFinished();
        QCOMPARE(contents(m_path), QByteArray("[General]\nperDisplay=true\n"));
        store.setValue(QStringLiteral("perDisplay"), false);
        store.setValue(QStringLiteral("paintingOffset"), 3);
        store.saved().waitForFinished();
        QCOMPARE(contents(m_path), QByteArray("[General]\npaintingOffset=3\nperDisplay=false\n"));
    }

    // Whatever ends the application, Quit or a signal, what was written last is in the file.
    void quittingSavesWhatIsLeft_data()
    {
        QTest::addColumn<int>("signal");
        QTest::newRow("Quit") << 0;
        QTest::newRow("SIGTERM") << SIGTERM;
        QTest::newRow("SIGINT") << SIGINT;
        QTest::newRow("SIGHUP") << SIGHUP;
    }

    void quittingSavesWhatIsLeft()
    {
        QFETCH(int, signal);
        const TerminationSignals terminationSignals;
        IniSettingsStore store(m_path);
        QTimer::singleShot(0, [&] {
            store.setValue(QStringLiteral("perDisplay"), true);
            if (signal)
                ::raise(signal);
            else
                QCoreApplication::quit();
        });
        // The test fails when the application is not quit within that time.
        QTimer::singleShot(10000, [] { QCoreApplication::exit(1); });
        QCOMPARE(QCoreApplication::exec(), 0);
        QCOMPARE(contents(m_path), QByteArray("[General]\nperDisplay=true\n"));

        // What is written while the application goes is saved at once.
        store.setValue(QStringLiteral("perDisplay"), false);
        QCOMPARE(contents(m_path), QByteArray("[General]\nperDisplay=false\n"));
    }

    // A file too large to be settings, or no plain file, is neither read nor ever written: the
    // settings live in memory alone, and the reason goes to stderr.
    void anUnfitFileIsLeftAsItIs_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("pipe");
        QTest::addColumn<bool>("read");
        const QByteArray line("[General]\npaintingOffset=5\n");
        const auto padded = [&](qint64 size) { return line + "; " + QByteArray(size - line.size() - 3, 'x') + '\n'; };
        QTest::newRow("1 MB") << padded(IniSettingsStore::largestFile) << false << true;
        QTest::newRow("a byte more") << padded(IniSettingsStore::largestFile + 1) << false << false;
        QTest::newRow("a pipe") << QByteArray() << true << false;
    }

    void anUnfitFileIsLeftAsItIs()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, pipe);
        QFETCH(bool, read);
        if (pipe)
            QCOMPARE(::mkfifo(QFile::encodeName(m_path).constData(), 0600), 0);
        else
            writeFile(m_path, text);

        std::unique_ptr<IniSettingsStore> store;
        const QByteArray message = stderrOf([&] { store = std::make_unique<IniSettingsStore>(m_path); });
        QCOMPARE(store->value(QStringLiteral("paintingOffset")).toString(), read ? QStringLiteral("5") : QString());
        QCOMPARE(message.contains("Pelmora: the settings file " + QFile::encodeName(m_path) + " is not read"), !read);

        store->setValue(QStringLiteral("paintingOffset"), 6);
        QCOMPARE(store->value(QStringLiteral("paintingOffset")).toInt(), 6);
        store.reset();
        if (pipe)
            QVERIFY(QFileInfo(m_path).exists() && !QFileInfo(m_path).isFile());
        else
            QCOMPARE(contents(m_path) == text, !read);
    }
};

PELMORA_TEST_MAIN(QCoreApplication, TestSettingsFile)
#include "tst_SettingsFile.moc"
