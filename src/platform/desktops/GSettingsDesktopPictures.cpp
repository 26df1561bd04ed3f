#include "GSettingsDesktopPictures.h"

#include "platform/Programs.h"

using namespace Qt::StringLiterals;

namespace {

const QString program = u"gsettings"_s;
const QString optionsKey = u"picture-options"_s;

} // namespace

GSettingsDesktopPictures::Keys GSettingsDesktopPictures::gnome()
{
    return {u"org.gnome.desktop.background"_s, u"picture-uri"_s,
            u"picture-uri-dark"_s, false};
}

GSettingsDesktopPictures::Keys GSettingsDesktopPictures::cinnamon()
{
    return {u"org.cinnamon.desktop.background"_s, u"picture-uri"_s, {}, false};
}

GSettingsDesktopPictures::Keys GSettingsDesktopPictures::mate()
{
    return {u"org.mate.background"_s, u"picture-filename"_s, {}, true};
}

GSettingsDesktopPictures::GSettingsDesktopPictures(Keys keys)
    : m_keys(std::move(keys))
{
}

QCoro::Task<std::optional<QUrl>> GSettingsDesktopPictures::picture(Screen)
{
    // Under the dark style the dark key is the one on show.
    QString key = m_keys.picture;
    if (!m_keys.darkPicture.isEmpty()) {
        const std::optional<QString> scheme = co_await get(u"org.gnome.desktop.interface"_s,
                                                           u"color-scheme"_s);
        if (scheme == u"prefer-dark"_s)
            key = m_keys.darkPicture;
    }
    const std::optional<QString> value = co_await get(m_keys.schema, key);
    if (!value || value->isEmpty())
        co_return std::nullopt;
    const QUrl url = m_keys.pictureIsPath ? QUrl::fromLocalFile(*value) : QUrl(*value);
    if (!url.isValid())
        co_return std::nullopt;
    co_return url;
}

QCoro::Task<> GSettingsDesktopPictures::setPicture(Screen, QUrl file)
{
    co_await set(file, u"zoom"_s);
}

QCoro::Task<> GSettingsDesktopPictures::setSpanned(QUrl file)
{
    co_await set(file, u"spanned"_s);
}

QCoro::Task<> GSettingsDesktopPictures::resetPicture(Screen)
{
    QStringList keys{m_keys.picture, optionsKey};
    if (!m_keys.darkPicture.isEmpty())
        keys.append(m_keys.darkPicture);
    for (const QString &key : keys) {
        const QStringList arguments{u"reset"_s, m_keys.schema, key};
        co_await gsettings(arguments);
    }
}

QCoro::Task<> GSettingsDesktopPictures::set(QUrl file, QString options)
{
    if (m_keys.pictureIsPath && !file.isLocalFile())
        throw DesktopError("This desktop shows local files only.");
    const QString value = stringLiteral(m_keys.pictureIsPath ? file.toLocalFile() : file.toString(QUrl::FullyEncoded));
    // Both picture keys, or the dark style would go on showing its own picture.
    QList<QStringList> changes{{u"set"_s, m_keys.schema, m_keys.picture, value}};
    if (!m_keys.darkPicture.isEmpty())
        changes.append({u"set"_s, m_keys.schema, m_keys.darkPicture, value});
    changes.append({u"set"_s, m_keys.schema, optionsKey, stringLiteral(options)});
    for (const QStringList &arguments : std::as_const(changes))
        co_await gsettings(arguments);
}

QCoro::Task<std::optional<QString>> GSettingsDesktopPictures::get(QString schema, QString key)
{
    const QStringList arguments{u"get"_s, schema, key};
    const ProgramResult result = co_await Programs::run(program, arguments);
    if (!result.succeeded())
        co_return std::nullopt;
    co_return parseStringLiteral(QString::fromUtf8(result.output).trimmed());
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
