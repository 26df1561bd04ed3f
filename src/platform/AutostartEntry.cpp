/*
 * Writes the autostart entry, and reads or rewrites the two keys that switch one off. make builds
 * the text around execArgument's escaped Exec value. isDisabled and enabled both walk the [Desktop
 * Entry] group through forEachMainKey, which passes each key line's index in the untrimmed list so
 * that enabled can replace that line in place.
 */
#include "AutostartEntry.h"

#include <QList>

#include <algorithm>
#include <functional>

namespace AutostartEntry {

namespace {

constexpr char hiddenKey[] = "Hidden";
constexpr char gnomeKey[] = "X-GNOME-Autostart-enabled";

// Booleans as GLib reads them.
bool isTrue(const QByteArray &value)
{
    // Only these exact spellings count; any other value, such as "yes", is neither true nor false
    // and leaves the key without effect.
    return value == "true" || value == "1";
}

bool isFalse(const QByteArray &value)
{
    return value == "false" || value == "0";
}

// Calls `onKey` with the index, key and value of every key line of the [Desktop Entry] group;
// spaces around a line and around its "=" do not count.
void forEachMainKey(const QList<QByteArray> &lines,
                    const std::function<void(qsizetype, const QByteArray &, const QByteArray &)> &onKey)
{
    bool inMainGroup = false;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QByteArray line = lines[i].trimmed();
        if (line.startsWith('[')) {
            // Key lines before any header, or in another group, are skipped; equals > 0 also skips
            // lines that start with "=".
            inMainGroup = line == "[Desktop Entry]";
            continue;
        }
        const qsizetype equals = line.indexOf('=');
        if (inMainGroup && equals > 0 && !line.startsWith('#'))
            onKey(i, line.left(equals).trimmed(), line.mid(equals + 1).trimmed());
    }
}

} // namespace

QByteArray make(const QString &program)
{
    return "[Desktop Entry]\n"
           "Type=Application\n"
           "Name=Pelmora\n"
           "Comment=The weather over a painting or an early photograph\n"
           "Exec="
        + execArgument(program).toUtf8()
        + " --autostart\n"
          "Icon=pelmora\n"
          "Terminal=false\n"
          "X-GNOME-Autostart-enabled=true\n";
}

QString execArgument(const QString &program)
{
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    // "%" starts a field code anywhere in the value.
    QString argument = QString(program).replace(u'%', QStringLiteral("%%"));
    // Example: "/opt/My App/pelmora" holds a space, so it is wrapped in double quotes. A path a\b
    // is quoted to "a\\b" and then doubled again by the text escapes below, giving "a\\\\b".
    if (std::any_of(argument.cbegin(), argument.cend(), [](QChar c) { return reserved.contains(c); })) {
        QString quoted;
        for (const QChar c : std::as_const(argument)) {
            if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
                quoted.append(u'\\');
            quoted.append(c);
        }
        argument = u'"' + quoted + u'"';
    }
    // The escapes of a text value apply before the quoting is read.
    return argument.replace(u'\\', QStringLiteral("\\\\"))
        .replace(u'\n', QStringLiteral("\\n"))
        .replace(u'\t', QStringLiteral("\\t"))
        .replace(u'\r', QStringLiteral("\\r"));
}

bool isDisabled(const QByteArray &text)
{
    bool hidden = false;
    bool switchedOff = false;
    // Each flag is overwritten as later lines are seen, so a later Hidden=false undoes an earlier
    // Hidden=true.
    forEachMainKey(text.split('\n'), [&](qsizetype, const QByteArray &key, const QByteArray &value) {
        if (key == hiddenKey)
            hidden = isTrue(value);
        else if (key == gnomeKey)
            switchedOff = isFalse(value);
    });
    return hidden || switchedOff;
}

QByteArray enabled(const QByteArray &text)
{
    QList<QByteArray> lines = text.split('\n');
    forEachMainKey(lines, [&](qsizetype i, const QByteArray &key, const QByteArray &value) {
        // Splitting on "\n" leaves a CRLF line's "\r" on it, so it is put back; the rewritten line
        // loses any indentation and any spaces around "=".
        const QByteArray end = lines[i].endsWith('\r') ? "\r" : "";
        if (key == hiddenKey && isTrue(value))
            lines[i] = key + "=false" + end;
        else if (key == gnomeKey && isFalse(value))
            lines[i] = key + "=true" + end;
    });
    return lines.join('\n');
}

} // namespace AutostartEntry
