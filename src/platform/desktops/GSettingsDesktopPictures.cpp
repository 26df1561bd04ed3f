/*
 * Reads and writes a desktop's background picture through the `gsettings` program, following a
 * Keys value that names the schema, the picture keys and whether values are paths or URIs. Reading
 * lists the schema twice, once as it is and once against the empty memory back-end, so state can
 * tell a value the user set from the schema's default. Writing runs one `gsettings set` or `reset`
 * per key, in turn, with each text quoted by stringLiteral, and parseStringLiteral undoes that
 * quoting on listed values. A failed run throws DesktopError.
 */
#include "GSettingsDesktopPictures.h"

#include "platform/Programs.h"

using namespace Qt::StringLiterals;

namespace {

const QString program = u"gsettings"_s;
const QString optionsKey = u"picture-options"_s;

} // namespace

// Two picture keys, so pictureKeys gives two parts: the light style's picture and the dark
// style's.
GSettingsDesktopPictures::Keys GSettingsDesktopPictures::gnome()
{
    return {u"org.gnome.desktop.background"_s, u"picture-uri"_s,
            u"picture-uri-dark"_s, false};
}

GSettingsDesktopPictures::Keys GSettingsDesktopPictures::cinnamon()
{
    return {u"org.cinnamon.desktop.background"_s, u"picture-uri"_s, {}, false};
}

// The only preset whose key holds a file path, so values are read with QUrl::fromLocalFile and
// written with toLocalFile.
GSettingsDesktopPictures::Keys GSettingsDesktopPictures::mate()
{
    return {u"org.mate.background"_s, u"picture-filename"_s, {}, true};
}

GSettingsDesktopPictures::GSettingsDesktopPictures(Keys keys)
    : m_keys(std::move(keys))
{
}

// The main key always comes first; for gnome() this gives two keys, for cinnamon() and mate() one.
QStringList GSettingsDesktopPictures::pictureKeys() const
{
    QStringList keys{m_keys.picture};
    if (!m_keys.darkPicture.isEmpty())
        keys.append(m_keys.darkPicture);
    return keys;
}

// An empty value means no picture, and an invalid URL is dropped rather than passed on.
std::optional<QUrl> GSettingsDesktopPictures::pictureOf(const QString &value) const
{
    if (value.isEmpty())
        return std::nullopt;
    const QUrl url = m_keys.pictureIsPath ? QUrl::fromLocalFile(value) : QUrl(value);
    if (!url.isValid())
        return std::nullopt;
    return url;
}

QCoro::Task<DesktopState> GSettingsDesktopPictures::state(Screen)
{
    // A key the user never set holds the schema's default, which a settings store of its own
    // (the memory back-end, empty) shows.
    const QHash<QString, QString> values = co_await listValues(QHash<QString, QString>());
    QHash<QString, QString> memory;
    memory.insert(u"GSETTINGS_BACKEND"_s, u"memory"_s);
    const QHash<QString, QString> defaults = co_await listValues(memory);
    // Null marks a key still at its default, so restoring it runs `reset`; for example a
    // picture-options never changed lists the same text in both runs and reads as null.
    const auto setting = [&](const QString &key) -> QJsonValue {
        if (!values.contains(key) || values.value(key) == defaults.value(key))
            return QJsonValue::Null;
        return values.value(key);
    };
    // Each style's picture is a part of its own; the way pictures are placed belongs to both.
    DesktopState parts;
    const QStringList keys = pictureKeys();
    // Keys absent from the listing, such as a dark key on an older schema, give no part.
    for (const QString &key : keys) {
        if (!values.contains(key))
            continue;
        DesktopPart part;
        part.picture = pictureOf(values.value(key));
        part.settings.insert(key, setting(key));
        // Each part carries picture-options as well, so restoreScreens can take it back from
        // whichever part it finds.
        part.settings.insert(optionsKey, setting(optionsKey));
        parts.insert(key, part);
    }
    co_return parts;
}

QCoro::Task<QList<std::optional<DesktopState>>> GSettingsDesktopPictures::states(QList<Screen> screens)
{
    QList<std::optional<DesktopState>> all;
    if (screens.isEmpty())
        co_return all;
    // A read that fails leaves this empty, so every screen gets nothing instead of the whole call
    // throwing.
    std::optional<DesktopState> read;
    try {
        read = co_await state(screens.first());
    } catch (const DesktopError &) {
    }
    for (qsizetype i = 0; i < screens.size(); ++i)
        all.append(read);
    co_return all;
}

QCoro::Task<> GSettingsDesktopPictures::setPictures(QList<ScreenFile> files)
{
    if (files.isEmpty())
        co_return;
    // Every file but the first is ignored, since the desktop keeps a single picture.
    co_await set(files.first().file, u"zoom"_s);
}

QCoro::Task<> GSettingsDesktopPictures::setSpanned(QUrl file)
{
    co_await set(file, u"spanned"_s);
}

QCoro::Task<> GSettingsDesktopPictures::restoreScreens(QList<ScreenParts> screens)
{
    if (screens.isEmpty())
        co_return;
    const QMap<QString, QJsonObject> parts = screens.first().parts;
    QStringList keys;
    QJsonObject settings;
    const QStringList known = pictureKeys();
    // Parts whose names are not this desktop's picture keys are skipped; picture-options is taken
    // from the last known part in key order.
    for (auto it = parts.cbegin(); it != parts.cend(); ++it) {
        if (!known.contains(it.key()))
            continue;
        keys.append(it.key());
        settings.insert(it.key(), it.value().value(it.key()));
        settings.insert(optionsKey, it.value().value(optionsKey));
    }
    if (keys.isEmpty())
        co_return;
    // The options key goes last, after every picture key.
    keys.append(optionsKey);
    for (const QString &key : std::as_const(keys)) {
        const QJsonValue value = settings.value(key);
        // Only text values are set; a null (the schema's default when saved) or any other JSON
        // value becomes a reset.
        const QStringList arguments = value.isString()
            ? QStringList{u"set"_s, m_keys.schema, key, stringLiteral(value.toString())}
            : QStringList{u"reset"_s, m_keys.schema, key};
        co_await gsettings(arguments);
    }
}

QJsonObject GSettingsDesktopPictures::settingsShowing(const QString &part, const QUrl &picture) const
{
    if (m_keys.pictureIsPath)
        return {{part, picture.toLocalFile()}};
    return {{part, picture.toString(QUrl::FullyEncoded)}};
}

QCoro::Task<> GSettingsDesktopPictures::set(QUrl file, QString options)
{
    // Checked before any key is written, so a non-local URL changes nothing.
    if (m_keys.pictureIsPath && !file.isLocalFile())
        throw DesktopError("This desktop shows local files only.");
    const QString value = stringLiteral(m_keys.pictureIsPath ? file.toLocalFile() : file.toString(QUrl::FullyEncoded));
    // Both picture keys, or the dark style would go on showing its own picture.
    QList<QStringList> changes;
    const QStringList keys = pictureKeys();
    for (const QString &key : keys)
        changes.append({u"set"_s, m_keys.schema, key, value});
    changes.append({u"set"_s, m_keys.schema, optionsKey, stringLiteral(options)});
    for (const QStringList &arguments : std::as_const(changes))
        co_await gsettings(arguments);
}

QCoro::Task<QHash<QString, QString>> GSettingsDesktopPictures::listValues(QHash<QString, QString> environment)
{
    // One line a key: "<schema> <key> <value>", the value in the form `gsettings set` reads.
    const QStringList arguments{u"list-recursively"_s, m_keys.schema};
    const ProgramResult result = co_await Programs::run(program, arguments, environment);
    if (!result.succeeded())
        throw DesktopError("The desktop's settings could not be read.");
    QHash<QString, QString> values;
    const QStringList lines = QString::fromUtf8(result.output).split(u'\n', Qt::SkipEmptyParts);
    for (const QString &line : lines) {
        // Each line is split at its first two spaces: the schema before the first, the key between
        // them and the value after the second.
        const qsizetype keyStart = line.indexOf(u' ');
        const qsizetype valueStart = line.indexOf(u' ', keyStart + 1);
        // Lines with fewer than two spaces, or of any other schema, are dropped.
        if (keyStart < 0 || valueStart < 0 || line.left(keyStart) != m_keys.schema)
            continue;
        // Values that are not quoted strings (numbers, booleans, arrays) fail to parse and are
        // left out, so the hash holds text keys only.
        const std::optional<QString> value = parseStringLiteral(line.mid(valueStart + 1).trimmed());
        if (value)
            values.insert(line.mid(keyStart + 1, valueStart - keyStart - 1), *value);
    }
    co_return values;
}

QCoro::Task<> GSettingsDesktopPictures::gsettings(QStringList arguments)
{
    const ProgramResult result = co_await Programs::run(program, arguments);
    if (!result.succeeded())
        throw DesktopError("The desktop's settings did not take the picture.");
}

QString GSettingsDesktopPictures::stringLiteral(const QString &text)
{
    QString literal = u"'"_s;
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '\\': literal += u"\\\\"_s; break;
        case '\'': literal += u"\\'"_s; break;
        case '\n': literal += u"\\n"_s; break;
        case '\r': literal += u"\\r"_s; break;
        case '\t': literal += u"\\t"_s; break;
        default:
            if (c.unicode() < 0x20)
                literal += u"\\u%1"_s.arg(c.unicode(), 4, 16, QLatin1Char('0'));
            else
                literal += c;
        }
    }
    return literal + u'\'';
}

// Accepts either quote character, as long as the same one opens and closes; an unescaped quote
// inside, or a backslash with nothing after it, gives nothing.
std::optional<QString> GSettingsDesktopPictures::parseStringLiteral(const QString &literal)
{
    if (literal.size() < 2)
        return std::nullopt;
    const QChar quote = literal.front();
    if ((quote != u'\'' && quote != u'"') || literal.back() != quote)
        return std::nullopt;
    QString text;
    const qsizetype end = literal.size() - 1;
    for (qsizetype i = 1; i < end; ++i) {
        const QChar c = literal[i];
        if (c == quote)
            return std::nullopt;
        if (c != u'\\') {
            text += c;
            continue;
        }
        if (++i >= end)
            return std::nullopt;
        const char16_t e = literal[i].unicode();
        switch (e) {
        case 'a': text += u'\a'; break;
        case 'b': text += u'\b'; break;
        case 'f': text += u'\f'; break;
        case 'n': text += u'\n'; break;
        case 'r': text += u'\r'; break;
        case 't': text += u'\t'; break;
        case 'v': text += u'\v'; break;
        case 'u':
        case 'U': {
            const qsizetype digits = e == 'u' ? 4 : 8;
            if (i + digits >= end)
                return std::nullopt;
            bool ok = false;
            const uint code = literal.mid(i + 1, digits).toUInt(&ok, 16);
            if (!ok)
                return std::nullopt;
            const char32_t codePoint = code;
            text += QString::fromUcs4(&codePoint, 1);
            i += digits;
            break;
        }
        default:
            text += QChar(e); // \\, \', \" and any other escaped character stand for themselves
        }
    }
    return text;
}
