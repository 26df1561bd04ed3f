#include "PlasmaDesktopPictures.h"

#include "platform/Platform.h"

#include <QCoroDBusPendingReply>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingReply>
#include <QJsonArray>
#include <QJsonDocument>


using namespace Qt::StringLiterals;

namespace {

const QString selectImageConfig = u"d.currentConfigGroup = [\"Wallpaper\", \"org.kde.image\", \"General\"];\n"_s;
const QString imagePlugin = u"org.kde.image"_s;
// The one part of a screen: its desktop's wallpaper.
const QString partName = u"wallpaper"_s;
const QString pluginKey = u"wallpaperPlugin"_s;
const QString imageKey = u"Image"_s;
const QString fillModeKey = u"FillMode"_s;

// The fill mode is a number; one the user wrote otherwise goes back as the text it was.
QString numberOrText(const QString &value)
{
    bool isNumber = false;
    const int number = value.toInt(&isNumber);
    return isNumber ? QString::number(number) : PlasmaDesktopPictures::stringLiteral(value);
}

} // namespace

QString PlasmaDesktopPictures::stringLiteral(const QString &text)
{
    // A JSON string is a JavaScript string literal.
    const QByteArray array = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(array.mid(1, array.size() - 2));
}

QString PlasmaDesktopPictures::scriptFor(const QList<std::pair<Screen, QString>> &bodies, const QList<Screen> &screens)
{
    QString script = QStringLiteral(
                         "var ids = [];\n"
                         "for (var i = 0; i < screenCount; ++i) ids.push(i);\n"
                         "ids.sort(function (a, b) {\n"
                         "    var p = screenGeometry(a), q = screenGeometry(b);\n"
                         "    return p.x != q.x ? p.x - q.x : p.y - q.y;\n"
                         "});\n"
                         "if (ids.length != %1) throw new Error(\"The screens have changed.\");\n")
                         .arg(screens.size());
    for (const auto &[screen, body] : bodies)
        script += u"var d = desktopForScreen(ids[%1]);\n"_s.arg(Screens::placeByPosition(screen, screens)) + body;
    return script;
}

DesktopPart PlasmaDesktopPictures::partFromReply(const QString &reply)
{
    const QJsonObject settings = QJsonDocument::fromJson(reply.trimmed().toUtf8()).object();
    if (!settings.value(pluginKey).isString())
        throw DesktopError("The Plasma shell did not tell its wallpaper.");
    DesktopPart part;
    // Only the three settings the script reads, each text or null.
    for (const QString &key : {pluginKey, imageKey, fillModeKey}) {
        const QJsonValue value = settings.value(key);
        part.settings.insert(key, value.isString() ? value : QJsonValue(QJsonValue::Null));
    }
    const QString image = settings.value(imageKey).toString();
    if (settings.value(pluginKey).toString() == imagePlugin && !image.isEmpty()) {
        const QUrl url = image.startsWith(u'/') ? QUrl::fromLocalFile(image) : QUrl(image);
        if (url.isValid())
            part.picture = url;
    }
    return part;
}

QCoro::Task<DesktopState> PlasmaDesktopPictures::state(Screen screen)
{
    // A setting that is not there reads as the default given, which no real value equals.
    const QString body = selectImageConfig
        + u"var unset = \"\\u0001unset\";\n"
          "var read = function (key) { var v = d.readConfig(key, unset); return v === unset ? null : String(v); };\n"
          "print(JSON.stringify({wallpaperPlugin: d.wallpaperPlugin, Image: read(\"Image\"), FillMode: read(\"FillMode\")}));\n"_s;
    const QList<std::pair<Screen, QString>> bodies{{screen, body}};
    const QString output = co_await evaluate(scriptFor(bodies, Platform::screens().list()));
    DesktopState state;
    state.insert(partName, partFromReply(output));
    co_return state;
}

QCoro::Task<> PlasmaDesktopPictures::setPictures(QList<ScreenFile> files)
{
    QList<std::pair<Screen, QString>> bodies;
    for (const ScreenFile &file : std::as_const(files)) {
        // FillMode 2: scaled and cropped.
        QJsonObject settings = settingsShowing(partName, file.file);
        settings.insert(fillModeKey, u"2"_s);
        bodies.append({file.screen, write(settings)});
    }
    co_await evaluate(scriptFor(bodies, Platform::screens().list()));
}

QCoro::Task<> PlasmaDesktopPictures::restoreScreens(QList<ScreenParts> screens)
{
    QList<std::pair<Screen, QString>> bodies;
    for (const ScreenParts &screen : std::as_const(screens)) {
        if (screen.parts.contains(partName))
            bodies.append({screen.screen, write(withDefaults(screen.parts.value(partName)))});
    }
    if (bodies.isEmpty())
        co_return;
    co_await evaluate(scriptFor(bodies, Platform::screens().list()));
}

QJsonObject PlasmaDesktopPictures::settingsShowing(const QString &, const QUrl &picture) const
{
    return {{pluginKey, imagePlugin}, {imageKey, picture.toString(QUrl::FullyEncoded)}};
}

QJsonObject PlasmaDesktopPictures::withDefaults(const QJsonObject &saved)
{
    // The shell's scripts cannot remove a setting: one the user never set gets the image
    // wallpaper's default, which shows the same (no image of its own: the desktop's default
    // picture; fill mode 2, scaled and cropped).
    return {
        {pluginKey, saved.value(pluginKey).isString() ? saved.value(pluginKey).toString() : imagePlugin},
        {imageKey, saved.value(imageKey).toString()},
        {fillModeKey, saved.value(fillModeKey).isString() ? saved.value(fillModeKey).toString() : u"2"_s},
    };
}

QString PlasmaDesktopPictures::write(const QJsonObject &settings)
{
    // The plugin first: the image wallpaper's settings are its own, kept while another plugin
    // shows, so they are written whichever plugin ends up on show.
    return u"d.wallpaperPlugin = %1;\n"_s.arg(stringLiteral(settings.value(pluginKey).toString())) + selectImageConfig
        + u"d.writeConfig(\"Image\", %1);\n"
          u"d.writeConfig(\"FillMode\", %2);\n"_s.arg(stringLiteral(settings.value(imageKey).toString()),
                                                       numberOrText(settings.value(fillModeKey).toString()));
}

QCoro::Task<QString> PlasmaDesktopPictures::evaluate(QString script)
{
    QDBusMessage call = QDBusMessage::createMethodCall(u"org.kde.plasmashell"_s, u"/PlasmaShell"_s,
                                                       u"org.kde.PlasmaShell"_s, u"evaluateScript"_s);
    call << script;
    QDBusPendingReply<QString> reply = QDBusConnection::sessionBus().asyncCall(call);
    co_await reply;
    if (reply.isError())
        throw DesktopError("The Plasma shell did not run the script.");
    co_return reply.value();
}
