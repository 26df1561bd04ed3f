#include "MemorySettingsStore.h"
#include "TestSupport.h"
#include "app/Autostart.h"
#include "model/StoredSettings.h"
#include "platform/IniSettingsStore.h"

#include <QSettings>
#include <QTemporaryDir>

namespace {

QByteArray entry()
{
    QFile file(Autostart::entryPath());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeEntry(const QByteArray &text)
{
    QDir().mkpath(QFileInfo(Autostart::entryPath()).path());
    QFile file(Autostart::entryPath());
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(text);
}

} // namespace

class TestAutostart : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { QFile::remove(Autostart::entryPath()); }

    void theEntryIsWrittenWhenAbsent()
    {
        MemorySettingsStore store;
        StoredSettings settings(store);
        QVERIFY(!Autostart::isRegistered());
        Autostart::registerAtStart(settings);
        QVERIFY(Autostart::isRegistered());
        QCOMPARE(Autostart::entryPath(), qEnvironmentVariable("XDG_CONFIG_HOME") + u"/autostart/pelmora.desktop"_qs);

        QSettings desktopEntry(Autostart::entryPath(), QSettings::IniFormat);
        desktopEntry.beginGroup(u"Desktop Entry"_qs);
        QCOMPARE(desktopEntry.value(u"Exec"_qs).toString(), u"pelmora --autostart"_qs);
        QCOMPARE(desktopEntry.value(u"Type"_qs).toString(), u"Application"_qs);
        QCOMPARE(desktopEntry.value(u"Name"_qs).toString(), u"Pelmora"_qs);
    }

    void notWhenOpenAtLoginIsFalse_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<bool>("registered");
        QTest::newRow("Bool false") << QVariant(false) << false;
        QTest::newRow("text false") << QVariant(u"false"_qs) << false;
        QTest::newRow("Bool true") << QVariant(true) << true;
        QTest::newRow("not a Bool") << QVariant(u"sometimes"_qs) << true;
    }
    void notWhenOpenAtLoginIsFalse()
    {
        QFETCH(QVariant, stored);
        QFETCH(bool, registered);
        MemorySettingsStore store;
        store.setValue(Keys::openAtLogin.name, stored);
        StoredSettings settings(store);
        Autostart::registerAtStart(settings);
        QCOMPARE(Autostart::isRegistered(), registered);
    }

    void aFalseWrittenByTheIniFileHolds()
    {
        // The INI file gives every value back as text.
        QTemporaryDir folder;
        const QString path = folder.filePath(u"Pelmora.conf"_qs);
        {
            IniSettingsStore store(path);
            StoredSettings(store).setValue(Keys::openAtLogin, false);
        }
        IniSettingsStore store(path);
        StoredSettings settings(store);
        for (int start = 0; start < 2; ++start)
            Autostart::registerAtStart(settings);
        QVERIFY(!Autostart::isRegistered());
    }

    void anEntryTheUserDisabledIsLeftAlone_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("Hidden") << QByteArray("[Desktop Entry]\nType=Application\nExec=pelmora --autostart\nHidden=true\n");
        QTest::newRow("GNOME switch off")
            << QByteArray("[Desktop Entry]\nType=Application\nExec=pelmora --autostart\nX-GNOME-Autostart-enabled=false\n");
    }
    void anEntryTheUserDisabledIsLeftAlone()
    {
        QFETCH(QByteArray, text);
        writeEntry(text);
        MemorySettingsStore store;
        StoredSettings settings(store);
        Autostart::registerAtStart(settings);
        QCOMPARE(entry(), text);
    }
};

PELMORA_TEST_MAIN(QCoreApplication, TestAutostart)
#include "tst_Autostart.moc"
