// The settings file on the main thread: (a) making the store over a file of settings of nearly
// 1 MB (a focus kept for 32,000 pictures) and over a hand-made file of 100 MB, with the time and the
// growth of the resident memory; (b) the main thread's CPU time for five writes in one turn of the
// event loop, and for one write in each of five turns, and the time until the file holds the last.
#include "ProcessFigures.h"
#include "TestSupport.h"
#include "platform/IniSettingsStore.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QThread>

#include <functional>
#include <malloc.h>

namespace {

// The focus and zoom kept for this many pictures, as the "focusOverrides" record holds them.
QByteArray focusRecord(int pictures)
{
    QJsonObject record;
    for (int id = 0; id < pictures; ++id)
        record.insert(QString::number(436000 + id), QJsonArray{0.4183, 0.3311, 1.25});
    return QJsonDocument(record).toJson(QJsonDocument::Compact);
}

// Settings of nearly 1 MB, as the program writes them.
QByteArray largeSettings()
{
    return "[General]\nartStyle=4\nfocusOverrides=\"" + focusRecord(32000).replace("\"", "\\\"") + "\"\n";
}

bool holds(const QString &path, const QByteArray &text)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && file.readAll().contains(text);
}

} // namespace

class BenchSettingsFile : public QObject
{
    Q_OBJECT

    QTemporaryDir m_folder;

private Q_SLOTS:
    void opening()
    {
        const QString path = m_folder.filePath(QStringLiteral("opening.conf"));
        const QList<std::pair<const char *, std::function<QByteArray()>>> files{
            {"1 MB of settings", largeSettings},
            {"100 MB by hand", [] { return "[General]\nmanualCity=" + QByteArray(100 * 1024 * 1024, 'x') + "\n"; }},
        };
        for (const auto &[name, make] : files) {
            qint64 size = 0;
            {
                const QByteArray text = make();
                size = text.size();
                QFile file(path);
                file.open(QIODevice::WriteOnly);
                file.write(text);
            }
            malloc_trim(0);
            const double before = memoryMB("VmRSS");
            resetPeakMemory();
            QElapsedTimer timer;
            timer.start();
            {
                const IniSettingsStore store(path);
                Q_UNUSED(store.value(QStringLiteral("artStyle")));
            }
            qInfo("%s (%lld bytes): made in %lld ms, peak memory %.1f MB over the %.1f MB before", name, size,
                  timer.elapsed(), memoryMB("VmHWM") - before, before);
        }
    }

    void writing()
    {
        const QString path = m_folder.filePath(QStringLiteral("writing.conf"));
        {
            QFile file(path);
            file.open(QIODevice::WriteOnly);
            file.write(largeSettings());
        }
        IniSettingsStore store(path);
        for (const bool oneTurn : {true, false}) {
            QElapsedTimer wall;
            wall.start();
            const double cpu = threadCpuMs();
            int last = 0;
            for (int write = 1; write <= 5; ++write) {
                last = oneTurn ? write : 100 + write;
                store.setValue(QStringLiteral("paintingOffset"), last);
                if (!oneTurn)
                    QCoreApplication::processEvents();
            }
            QCoreApplication::processEvents();
            const double mainThread = threadCpuMs() - cpu;
            const QByteArray expected = "paintingOffset=" + QByteArray::number(last);
            while (!holds(path, expected))
                QThread::msleep(2);
            qInfo("five writes %s: main thread %.1f ms of CPU, %lld ms until the file holds the last",
                  oneTurn ? "in one turn" : "in five turns", mainThread, wall.elapsed());
        }
    }
};

PELMORA_TEST_MAIN(QCoreApplication, BenchSettingsFile)
#include "bench_settings_file.moc"
