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

} // namespace

QString PlasmaDesktopPictures::stringLiteral(const QString &text)
{
    // A JSON string is a JavaScript string literal.
    const QByteArray array = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(array.mid(1, array.size() - 2));
}

QString PlasmaDesktopPictures::scriptFor(const Screen &screen, const QList<Screen> &screens, const QString &body)
{
    return QStringLiteral(
               "var ids = [];\n"
               "for (var i = 0; i < screenCount; ++i) ids.push(i);\n"
               "ids.sort(function (a, b) {\n"
               "    var p = screenGeometry(a), q = screenGeometry(b);\n"
               "    return p.x != q.x ? p.x - q.x : p.y - q.y;\n"
               "});\n"
               "if (ids.length != %1) throw new Error(\"The screens have changed.\");\n"
               "var d = desktopForScreen(ids[%2]);\n")
               .arg(screens.size())
               .arg(Screens::placeByPosition(screen, screens))
        + body;
}

QCoro::Task<std::optional<QUrl>> PlasmaDesktopPictures::picture(Screen screen)
{
    try {
        const QString output = co_await evaluate(
            scriptFor(screen, Platform::screens().list(), selectImageConfig + u"print(d.readConfig(\"Image\"));\n"_s));
        const QString text = output.trimmed();
        if (text.isEmpty())
            co_return std::nullopt;
        const QUrl url = text.startsWith(u'/') ? QUrl::fromLocalFile(text) : QUrl(text);
        if (!url.isValid())
            co_return std::nullopt;
        co_return url;
    } catch (const DesktopError &) {
        co_return std::nullopt;
    }
}

QCoro::Task<> PlasmaDesktopPictures::setPicture(Screen screen, QUrl file)
{
    // FillMode 2: scaled and cropped.
    co_await evaluate(scriptFor(screen, Platform::screens().list(),
                                u"d.wallpaperPlugin = \"org.kde.image\";\n"_s + selectImageConfig
                                    + u"d.writeConfig(\"Image\", %1);\n"
                                      u"d.writeConfig(\"FillMode\", 2);\n"_s
                                          .arg(stringLiteral(file.toString(QUrl::FullyEncoded)))));
}

QCoro::Task<> PlasmaDesktopPictures::resetPicture(Screen screen)
{
    // Without an image of its own the image wallpaper shows the desktop's default.
    co_await evaluate(scriptFor(screen, Platform::screens().list(),
                                u"d.wallpaperPlugin = \"org.kde.image\";\n"_s + selectImageConfig
                                    + u"d.writeConfig(\"Image\", \"\");\n"_s));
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
