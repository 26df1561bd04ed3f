#include "WallpaperFiles.h"

#include "pictures/JpegFile.h"
#include "platform/Clock.h"
#include "platform/desktops/DesktopPictures.h"
#include "platform/Platform.h"
#include "platform/SettingsStore.h"

#include <QCoroFuture>
#include <QCoroSignal>
#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QSet>
#include <QStandardPaths>
#include <QScopeGuard>
#include <QtConcurrent>

#include <algorithm>
#include <optional>

using namespace Qt::StringLiterals;

namespace WallpaperFiles {

namespace {

const QString recordKey = u"originalWallpapers"_s;
const QString ourMark = u"Pelmora/Wallpaper"_s;

// Sets run one at a time: a set waits until the one before has stopped, and a set that is no
// longer the latest stops at its next step, so an older set never finishes after a newer one.
class SetQueue : public QObject
{
    Q_OBJECT

public:
    quint64 latest = 0;
    bool running = false;

    void release()
    {
        running = false;
        // Queued, so that waiting sets resume from the event loop, not from inside this one.
        QMetaObject::invokeMethod(this, &SetQueue::released, Qt::QueuedConnection);
    }

Q_SIGNALS:
    void released();
};

SetQueue &queue()
{
    static SetQueue *q = new SetQueue;
    return *q;
}

// Writes one file; false when there was nothing to write.
QCoro::Task<bool> write(QImage image, QString path)
{
    const JpegWrite written = co_await QtConcurrent::run(writeJpegFile, image, path, 92);
    if (written == JpegWrite::NotWritten)
        throw WallpaperFileError("The wallpaper file could not be written.");
    co_return written == JpegWrite::Written;
}

void saveRecord(const QHash<QString, QString> &record)
{
    QJsonObject object;
    for (auto it = record.cbegin(); it != record.cend(); ++it)
        object.insert(it.key(), it.value());
    Platform::settings().setValue(recordKey, QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact)));
}

// The name of our file a screen shows. A screen left out of a set keeps its picture, which may
// be a file of an earlier set.
QCoro::Task<std::optional<QString>> ourFileShownOn(Screen screen)
{
    const std::optional<QUrl> current = co_await Platform::desktopPictures().picture(screen);
    if (!current || !isOurs(*current))
        co_return std::nullopt;
    co_return QFileInfo(current->toLocalFile()).fileName();
}

void deleteAllBut(const QSet<QString> &keep)
{
    QDir dir(folder());
    const QStringList entries = dir.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &entry : entries) {
        if (!keep.contains(entry))
            dir.remove(entry);
    }
}

} // namespace

QString folder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + u"/Pelmora/Wallpaper"_s;
}

QString fileName(qint64 pictureId, qint64 stamp, int screenIndex)
{
    return u"pelmora-%1-%2-%3.jpg"_s.arg(pictureId).arg(stamp).arg(screenIndex);
}

bool isOurs(const QUrl &picture)
{
    return picture.path().contains(ourMark);
}

QHash<QString, QString> originalWallpapers()
{
    const QJsonDocument document = QJsonDocument::fromJson(Platform::settings().stringValue(recordKey).toUtf8());
    QHash<QString, QString> record;
    const QJsonObject object = document.object();
    for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
        if (!it.value().isString())
            return {};
        record.insert(it.key(), it.value().toString());
    }
    return record;
}

QCoro::Task<> rememberOriginalWallpapers()
{
    QHash<QString, QString> record = originalWallpapers();
    DesktopPictures &desktop = Platform::desktopPictures();
    const QList<Screen> screens = Platform::screens().list();
    for (const Screen &screen : screens) {
        const std::optional<QUrl> picture = co_await desktop.picture(screen);
        if (!picture || isOurs(*picture))
            continue;
        record.insert(screen.name, picture->toString());
    }
    saveRecord(record);
}

QCoro::Task<bool> ourWallpaperShowing()
{
    DesktopPictures &desktop = Platform::desktopPictures();
    const QList<Screen> screens = Platform::screens().list();
    for (const Screen &screen : screens) {
        const std::optional<QUrl> picture = co_await desktop.picture(screen);
        if (picture && isOurs(*picture))
            co_return true;
    }
    co_return false;
}

QCoro::Task<> restoreOriginalWallpapers()
{
    // A set still under way would put our picture back afterwards: it is superseded, and the
    // restore waits until it has stopped.
    SetQueue &sets = queue();
    newSet();
    while (sets.running)
        co_await qCoro(&sets, &SetQueue::released);
    sets.running = true;
    const auto release = qScopeGuard([&sets] { sets.release(); });

    const QHash<QString, QString> record = originalWallpapers();
    DesktopPictures &desktop = Platform::desktopPictures();
    const QList<Screen> screens = Platform::screens().list();

    // A screen without an entry of its own takes the picture of the first screen that has a
    // usable one, or of the first such name in the record when none of today's screens has one.
    const auto usable = [](const QString &text) {
        const QUrl url(text, QUrl::StrictMode);
        return url.isValid() && !url.isRelative() ? std::optional<QUrl>(url) : std::nullopt;
    };
    QStringList names = record.keys();
    names.sort();
    for (auto it = screens.crbegin(); it != screens.crend(); ++it)
        names.prepend(it->name);
    std::optional<QUrl> shared;
    for (const QString &name : std::as_const(names)) {
        if (record.contains(name) && (shared = usable(record.value(name))))
            break;
    }

    bool leftOurs = false;
    for (const Screen &screen : screens) {
        // A screen that no longer shows our file shows the user's choice: it stays.
        if (desktop.readsBack()) {
            const std::optional<QUrl> current = co_await desktop.picture(screen);
            if (!current || !isOurs(*current))
                continue;
        }
        const std::optional<QUrl> saved = record.contains(screen.name) ? usable(record.value(screen.name)) : shared;
        bool restored = false;
        if (saved) {
            try {
                co_await desktop.setPicture(screen, *saved);
                restored = true;
            } catch (const DesktopError &) {
            }
        }
        if (!restored) {
            try {
                co_await desktop.resetPicture(screen);
            } catch (const DesktopError &) {
                leftOurs = true;
            }
        }
    }
    // Kept while a screen still shows our file, so that turning off again can restore it.
    if (!leftOurs)
        Platform::settings().remove(recordKey);
}

QImage spannedImage(const QList<QImage> &images, const QList<Screen> &screens)
{
    QRect bounds;
    double scale = 1.0;
    for (const Screen &screen : screens) {
        bounds |= screen.frame;
        scale = std::max(scale, screen.scale);
    }
    // Sharp enough for the sharpest screen, within the texture size desktops can draw.
    constexpr double largestSide = 8192;
    scale = std::min(scale, largestSide / std::max(bounds.width(), bounds.height()));
    QImage canvas((QSizeF(bounds.size()) * scale).toSize(), QImage::Format_RGB32);
    canvas.fill(Qt::black);
    QPainter painter(&canvas);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    for (qsizetype i = 0; i < screens.size(); ++i) {
        const QImage image = i < images.size() ? images[i] : images.value(0);
        const QRect frame = screens[i].frame;
        const QRectF target(QPointF(frame.topLeft() - bounds.topLeft()) * scale, QSizeF(frame.size()) * scale);
        painter.drawImage(target, image, QRectF(image.rect()));
    }
    return canvas;
}

quint64 newSet()
{
    return ++queue().latest;
}

QCoro::Task<bool> setScreenImages(quint64 set, QList<Screen> screens, QList<ScreenImage> images)
{
    SetQueue &sets = queue();
    const auto superseded = [&sets, set] { return set != sets.latest; };
    while (sets.running)
        co_await qCoro(&sets, &SetQueue::released);
    if (superseded())
        co_return false;
    if (images.isEmpty() || screens.isEmpty())
        co_return true;
    sets.running = true;
    const auto release = qScopeGuard([&sets] { sets.release(); });

    co_await rememberOriginalWallpapers();
    if (superseded())
        co_return false;
    QDir().mkpath(folder());
    const qint64 stamp = Platform::clock().now().toSecsSinceEpoch();
    DesktopPictures &desktop = Platform::desktopPictures();
    const auto imageFor = [&](qsizetype i) { return i < images.size() ? images[i] : images[0]; };
    QSet<QString> keep; // the files on show once this set is done

    if (!desktop.perScreen() && screens.size() > 1) {
        const bool onePicture = std::all_of(images.cbegin(), images.cend(), [&](const ScreenImage &item) {
            return item.pictureId == images[0].pictureId;
        });
        QString name;
        QImage image;
        if (onePicture) {
            // One picture for all screens: the largest rendering loses least where it is scaled.
            qsizetype largest = 0;
            for (qsizetype i = 1; i < screens.size(); ++i) {
                const QSize size = imageFor(i).image.size();
                const QSize best = imageFor(largest).image.size();
                if (qint64(size.width()) * size.height() > qint64(best.width()) * best.height())
                    largest = i;
            }
            name = fileName(imageFor(largest).pictureId, stamp, int(largest));
            image = imageFor(largest).image;
        } else {
            QList<QImage> parts;
            for (qsizetype i = 0; i < screens.size(); ++i)
                parts.append(imageFor(i).image);
            image = co_await QtConcurrent::run(spannedImage, parts, screens);
            name = u"pelmora-%1-%2-spanned.jpg"_s.arg(images[0].pictureId).arg(stamp);
        }
        const bool wrote = co_await write(image, folder() + u'/' + name);
        if (superseded())
            co_return false;
        if (!wrote) {
            const std::optional<QString> shown = co_await ourFileShownOn(screens[0]);
            if (shown)
                keep.insert(*shown);
        } else {
            const QUrl url = QUrl::fromLocalFile(folder() + u'/' + name);
            if (onePicture)
                co_await desktop.setPicture(screens[0], url);
            else
                co_await desktop.setSpanned(url);
            keep.insert(name);
        }
    } else {
        for (qsizetype i = 0; i < screens.size(); ++i) {
            const ScreenImage item = imageFor(i);
            const QString name = fileName(item.pictureId, stamp, int(i));
            const QString path = folder() + u'/' + name;
            const bool wrote = co_await write(item.image, path);
            if (superseded())
                co_return false;
            if (!wrote) {
                const std::optional<QString> shown = co_await ourFileShownOn(screens[i]);
                if (shown)
                    keep.insert(*shown);
                continue;
            }
            keep.insert(name);
            co_await desktop.setPicture(screens[i], QUrl::fromLocalFile(path));
            if (superseded())
                co_return false;
        }
    }
    if (superseded())
        co_return false;
    // Only now: until every screen shows the new files, some may still show the old ones.
    deleteAllBut(keep);
    co_return true;
}

} // namespace WallpaperFiles

#include "WallpaperFiles.moc"
