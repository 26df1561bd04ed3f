/*
 * Tests the per-user autostart desktop entry: where it is written, what its Exec line holds, how a
 * program path is quoted for that line, which keys mark an entry disabled and how turning it on
 * rewrites them, and how the stored open-at-login setting and the user's toggle decide whether the
 * entry is written, kept or removed. The two helpers read and write the file at
 * Autostart::entryPath() directly, and init deletes that file before each test, so every case
 * starts with no entry. Data-driven tests pair a _data slot with a slot that fetches its columns.
 * One test hands a generated entry to GLib's gio launcher and checks the arguments that a stub
 * script records.
 */
#include "MemorySettingsStore.h"
#include "TestSupport.h"
#include "app/Autostart.h"
#include "model/StoredSettings.h"
#include "platform/AutostartEntry.h"
#include "platform/IniSettingsStore.h"

#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

// Returns the whole entry file, or an empty array when it cannot be opened, so an absent entry
// compares equal to an empty expectation.
QByteArray entry()
{
    QFile file(Autostart::entryPath());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Creates the autostart folder first, because opening the file fails without it. A failed QVERIFY
// here returns only from this helper: the failure is recorded, but the calling test goes on.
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
    // Runs before every test function and every data row, so each starts without an entry; tests
    // that need one write it themselves.
    void init() { QFile::remove(Autostart::entryPath()); }

    void theEntryIsWrittenWhenAbsent()
    {
        MemorySettingsStore store;
        StoredSettings settings(store);
        // Precondition: init left no entry, so the registration below is what writes it.
        QVERIFY(!Autostart::isRegistered());
        Autostart::registerAtStart(settings);
        QVERIFY(Autostart::isRegistered());
        // The path is XDG_CONFIG_HOME followed by autostart/pelmora.desktop, the usual per-user
        // autostart folder.
        QCOMPARE(Autostart::entryPath(), qEnvironmentVariable("XDG_CONFIG_HOME") + u"/autostart/pelmora.desktop"_qs);

        QVERIFY(Autostart::opensAtLogin());
        // QSettings in INI format can read the desktop entry because both formats share bracketed
        // group headers and key=value lines.
        QSettings desktopEntry(Autostart::entryPath(), QSettings::IniFormat);
        desktopEntry.beginGroup(u"Desktop Entry"_qs);
        // Not the installed program: the entry names this one by its path.
        QCOMPARE(desktopEntry.value(u"Exec"_qs).toString(),
                 QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath() + u" --autostart"_qs);
        QCOMPARE(desktopEntry.value(u"Type"_qs).toString(), u"Application"_qs);
        QCOMPARE(desktopEntry.value(u"Name"_qs).toString(), u"Pelmora"_qs);
    }

    // The program's path as the first argument of Exec, as the desktop entry format wants it.
    void execArgument_data()
    {
        // A bare name or a plain path is written unchanged. A space forces double quotes, and a
        // percent sign is doubled. Inside quotes, a double quote or dollar sign gets a backslash,
        // and each backslash is doubled again for the string escaping, so one backslash in the
        // path becomes four and a newline becomes backslash-n.
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("written");
        QTest::newRow("name") << u"pelmora"_qs << u"pelmora"_qs;
        QTest::newRow("plain path") << u"/opt/pelmora-1.2/bin/pelmora"_qs << u"/opt/pelmora-1.2/bin/pelmora"_qs;
        QTest::newRow("space") << u"/home/me/My Builds/pelmora"_qs << u"\"/home/me/My Builds/pelmora\""_qs;
        QTest::newRow("percent") << u"/home/me/100%/pelmora"_qs << u"/home/me/100%%/pelmora"_qs;
        QTest::newRow("quote and dollar") << u"/home/me/a\"b$c/pelmora"_qs << u"\"/home/me/a\\\\\"b\\\\$c/pelmora\""_qs;
        QTest::newRow("backslash") << u"/home/me/a\\b/pelmora"_qs << u"\"/home/me/a\\\\\\\\b/pelmora\""_qs;
        QTest::newRow("newline") << u"/home/me/a\nb/pelmora"_qs << u"\"/home/me/a\\nb/pelmora\""_qs;
    }
    void execArgument()
    {
        QFETCH(QString, program);
        QFETCH(QString, written);
        QCOMPARE(AutostartEntry::execArgument(program), written);
    }

    // The desktops' own launcher (GLib's, which GNOME, Cinnamon, MATE and XFCE use for autostart
    // entries) starts the program from an entry written for an awkward path, with its argument.
    // ("%%" is how the format writes "%", but GLib looks for the program before it reads it.)
    void gioStartsTheEntry()
    {
        // Fails rather than skips when gio is absent, so this test needs GLib's command-line
        // tools.
        const QString gio = QStandardPaths::findExecutable(u"gio"_qs);
        QVERIFY2(!gio.isEmpty(), "gio (libglib2.0-bin) is needed");
        QTemporaryDir folder;
        // The folder name holds a space, double quotes, a dollar sign, an apostrophe, backticks, a
        // backslash and parentheses, so several quoting rules apply at once.
        const QString bin = folder.filePath(u"My \"$HOME\" build's `bin` \\ (2)"_qs);
        QVERIFY(QDir().mkpath(bin));
        const QString program = bin + u"/pelmora"_qs;
        const QString record = folder.filePath(u"arguments"_qs);
        QFile script(program);
        QVERIFY(script.open(QIODevice::WriteOnly));
        // QString::arg fills only %1, so the shell's %s survives. The stub prints its own path and
        // each argument, each followed by a bar, into a .part file and then renames it, so the
        // existence check below never sees a half-written record.
        script.write(u"#!/bin/sh\nprintf '%s|' \"$0\" \"$@\" > '%1.part' && mv '%1.part' '%1'\n"_qs.arg(record).toUtf8());
        script.close();
        // Without the owner-execute bit the launcher could not start the script.
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        const QString entryFile = folder.filePath(u"pelmora.desktop"_qs);
        QFile entry(entryFile);
        QVERIFY(entry.open(QIODevice::WriteOnly));
        entry.write(AutostartEntry::make(program));
        entry.close();

        QProcess launch;
        launch.start(gio, {u"launch"_qs, entryFile});
        // gio's exit does not mean the script has finished writing, so the record is awaited with
        // a retrying check.
        QVERIFY(launch.waitForFinished());
        QCOMPARE(launch.exitCode(), 0);
        QTRY_VERIFY(QFile::exists(record));
        QFile ran(record);
        QVERIFY(ran.open(QIODevice::ReadOnly));
        // The exact created path followed by --autostart shows that the quoting survived the
        // launcher's parsing of Exec.
        QCOMPARE(QString::fromUtf8(ran.readAll()), program + u"|--autostart|"_qs);
    }

    // What turns an entry off, and the entry turned on again with the rest of it kept.
    void disabledAndEnabled_data()
    {
        // Each row holds the entry text, whether it reads as disabled, and the text that enabled()
        // must return.
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("disabled");
        QTest::addColumn<QByteArray>("enabled");
        const QByteArray head("[Desktop Entry]\nExec=pelmora --autostart\n");
        QTest::newRow("plain") << head << false << head;
        // Hidden set to true, or to 1 as GLib writes it, disables the entry; enabling rewrites the
        // value in place to false.
        QTest::newRow("Hidden") << head + "Hidden=true\n" << true << head + "Hidden=false\n";
        QTest::newRow("Hidden as GLib's 1") << head + "Hidden=1\n" << true << head + "Hidden=false\n";
        // Spaces around the equals sign are accepted when reading, but the rewritten line has
        // none.
        QTest::newRow("GNOME switch, spaced") << head + "X-GNOME-Autostart-enabled = false\n" << true
                                              << head + "X-GNOME-Autostart-enabled=true\n";
        // CRLF line ends survive, both switches are flipped, and the other lines stay as they
        // were.
        QTest::newRow("both, CRLF") << QByteArray("[Desktop Entry]\r\nHidden=true\r\nX-GNOME-Autostart-enabled=0\r\nName=P\r\n")
                                    << true
                                    << QByteArray("[Desktop Entry]\r\nHidden=false\r\nX-GNOME-Autostart-enabled=true\r\nName=P\r\n");
        // With a key repeated, the last value decides; enabling rewrites every occurrence.
        QTest::newRow("the last one counts") << head + "Hidden=true\nHidden=false\n" << false
                                             << head + "Hidden=false\nHidden=false\n";
        // Only keys of the Desktop Entry group count. A key under another group, a commented line
        // or a localised key with a bracket suffix is neither read nor rewritten.
        QTest::newRow("another group's key") << head + "[Desktop Action quit]\nHidden=true\n" << false
                                             << head + "[Desktop Action quit]\nHidden=true\n";
        QTest::newRow("a comment") << head + "#Hidden=true\n" << false << head + "#Hidden=true\n";
        QTest::newRow("a translation") << head + "Hidden[de]=true\n" << false << head + "Hidden[de]=true\n";
    }
    void disabledAndEnabled()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, disabled);
        QFETCH(QByteArray, enabled);
        QCOMPARE(AutostartEntry::isDisabled(text), disabled);
        QCOMPARE(AutostartEntry::enabled(text), enabled);
        // Whatever enabled() returns must itself read as not disabled, which keeps the two
        // functions consistent.
        QVERIFY(!AutostartEntry::isDisabled(enabled));
    }

    void notWhenOpenAtLoginIsFalse_data()
    {
        // Only false, whether stored as a bool or as the text false, prevents registration; a
        // value that is not a bool counts as true.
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
        // The raw QVariant goes straight into the store, bypassing StoredSettings' typed setter,
        // so reading must also cope with text.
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
            // The inner scope ends the first store before a new one opens the same file, so the
            // value is read back from the file, as on a later start.
            IniSettingsStore store(path);
            StoredSettings(store).setValue(Keys::openAtLogin, false);
        }
        IniSettingsStore store(path);
        StoredSettings settings(store);
        // Two starts: a second registration must not write the entry either.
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
        // Registering at start must leave an entry the user turned off unchanged, byte for byte,
        // neither enabling nor replacing it.
        QCOMPARE(entry(), text);
    }

    // The user's change of "Open Pelmora at login": off removes our entry unless the user disabled
    // it; on writes one when there is none and turns one the user disabled on again.
    void applyingTheToggle_data()
    {
        QTest::addColumn<QByteArray>("before"); // empty: no entry
        QTest::addColumn<bool>("on");
        QTest::addColumn<QByteArray>("after"); // empty: no entry; "ours": the entry we write

        const QByteArray enabled("[Desktop Entry]\nExec=pelmora --autostart\n");
        const QByteArray hidden("[Desktop Entry]\nExec=pelmora --autostart\nHidden=true\n");
        const QByteArray gnomeOff("[Desktop Entry]\nExec=pelmora --autostart\nX-GNOME-Autostart-enabled = false\n");
        // Both switches hold their on values, so the entry counts as enabled and "off" removes it.
        const QByteArray enabledAgain("[Desktop Entry]\nHidden=false\nX-GNOME-Autostart-enabled=true\n");
        const QByteArray otherGroup("[Desktop Entry]\nExec=pelmora --autostart\n[Desktop Action quit]\nHidden=true\n");
        QTest::newRow("off removes an enabled entry") << enabled << false << QByteArray();
        QTest::newRow("off with none") << QByteArray() << false << QByteArray();
        QTest::newRow("off leaves Hidden") << hidden << false << hidden;
        QTest::newRow("off leaves the GNOME switch") << gnomeOff << false << gnomeOff;
        QTest::newRow("off removes one enabled again") << enabledAgain << false << QByteArray();
        QTest::newRow("another group's key counts not") << otherGroup << false << QByteArray();
        QTest::newRow("on writes ours") << QByteArray() << true << QByteArray("ours");
        // "On" keeps an existing enabled entry as it is, even though it differs from the one this
        // program writes.
        QTest::newRow("on keeps an entry there") << enabled << true << enabled;
        QTest::newRow("on turns Hidden on") << hidden << true
                                            << QByteArray("[Desktop Entry]\nExec=pelmora --autostart\nHidden=false\n");
        QTest::newRow("on turns the GNOME switch on")
            << gnomeOff << true << QByteArray("[Desktop Entry]\nExec=pelmora --autostart\nX-GNOME-Autostart-enabled=true\n");
    }
    void applyingTheToggle()
    {
        QFETCH(QByteArray, before);
        QFETCH(bool, on);
        QFETCH(QByteArray, after);
        // Writes the program's own entry so that its bytes can be compared with rows marked ours;
        // the file is then deleted and the row's starting state is written.
        QVERIFY(Autostart::registerAtLogin());
        const QByteArray ours = entry();
        QFile::remove(Autostart::entryPath());
        if (!before.isEmpty())
            writeEntry(before);

        Autostart::applyOpenAtLogin(on);
        // isRegistered reflects only whether a file exists, while opensAtLogin also requires that
        // the file is not disabled.
        QCOMPARE(Autostart::isRegistered(), !after.isEmpty());
        QCOMPARE(entry(), after == "ours" ? ours : after);
        QCOMPARE(Autostart::opensAtLogin(), !after.isEmpty() && !AutostartEntry::isDisabled(after));
        // Turning the option on must leave an entry that opens at login, whatever was there
        // before.
        if (on)
            QVERIFY(Autostart::opensAtLogin());
    }
};

PELMORA_TEST_MAIN(QCoreApplication, TestAutostart)
#include "tst_Autostart.moc"
