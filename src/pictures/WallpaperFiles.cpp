#include "WallpaperFiles.h"

#include "pictures/JpegFile.h"
#include "pictures/MapLargeBlocks.h"
#include "pictures/ReleaseOnWorker.h"
#include "pictures/SpannedPicture.h"
#include "platform/Clock.h"
#include "platform/Platform.h"

#include <QCoroFuture>
#include <QCoroSignal>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QScopeGuard>
#include <QtConcurrent>

#include <algorithm>
#include <optional>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

using namespace Qt::StringLiterals;

namespace WallpaperFiles {

namespace {

const QString ourMark = u"Pelmora/Wallpaper"_s;

// Sets run one at a time: a set waits until the one before has stopped, and a set that is
// superseded stops at its next step, so an older set never finishes after a newer one.
class SetQueue : public QObject
{
    Q_OBJECT

public:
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

constexpr int jpegQuality = 92;

// Each job lets go of its pictures before it reports, on the worker that wrote them.
QFuture<JpegWrite> startWriting(WallpaperPicture picture, QString path)
{
    return QtConcurrent::run([picture = std::move(picture), path]() mutable {
        const JpegWrite outcome = picture.write(path, jpegQuality);
        picture = {};
        return outcome;
    });
}

QFuture<JpegWrite> startWritingSpanned(QList<WallpaperPicture> pictures, QList<Screen> screens, QString path)
{
    return QtConcurrent::run([pictures = std::move(pictures), screens, path]() mutable {
        JpegWrite outcome;
        {
            const SpannedPicture spanned(pictures, screens);
            const auto paintBand = [&spanned](QImage &band, int top) { spanned.paintBand(band, top); };
            outcome = writeJpegFile(spanned.size(), paintBand, path, jpegQuality);
        }
        pictures.clear();
        return outcome;
    });
}

// Whether the file was written; false when there was nothing to write.
bool written(JpegWrite outcome)
{
    if (outcome == JpegWrite::NotWritten)
        throw WallpaperFileError("The wallpaper file could not be written.");
    return outcome == JpegWrite::Written;
}

// Unlinking large files can take a while: never on the main thread.
QCoro::Task<> removeFiles(QStringList paths)
{
    if (paths.isEmpty())
        co_return;
    auto remove = [paths] {
        for (const QString &path : paths)
            QFile::remove(path);
    };
    co_await QtConcurrent::run(std::move(remove));
}

// A URL text as an earlier version saved it: decoded, so a space may stand as it is.
std::optional<QUrl> earlierUrl(const QString &text)
{
    const QUrl url(text, QUrl::TolerantMode);
    if (!url.isValid() || url.isRelative())
        return std::nullopt;
    return url;
}

void saveRecord(const StoredRecord &stored, const QHash<QString, SavedScreen> &record)
{
    QJsonObject object;
    for (auto it = record.cbegin(); it != record.cend(); ++it) {
        if (it->earlierPicture) {
            const std::optional<QUrl> url = earlierUrl(*it->earlierPicture);
            object.insert(it.key(), url ? url->toString(QUrl::FullyEncoded) : *it->earlierPicture);
            continue;
        }
        QJsonObject parts;
        for (auto part = it->parts.cbegin(); part != it->parts.cend(); ++part)
            parts.insert(part.key(), part.value());
        object.insert(it.key(), parts);
    }
    stored.write(QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact)));
}

// The settings a saved entry gives a part: its own, or those that show an earlier version's
// picture; none (the desktop's defaults) when there is nothing usable.
QJsonObject savedSettings(const SavedScreen *saved, const QString &part)
{
    if (!saved)
        return {};
    if (saved->parts.contains(part))
        return saved->parts.value(part);
    const std::optional<QUrl> picture = saved->earlierPicture ? earlierUrl(*saved->earlierPicture) : std::nullopt;
    return picture ? Platform::desktopPictures().settingsShowing(part, *picture) : QJsonObject();
}

bool usable(const SavedScreen &saved)
{
    return !saved.parts.isEmpty() || (saved.earlierPicture && earlierUrl(*saved.earlierPicture));
}

// The names of our files that the parts of a screen show. A screen left out of a set keeps its
// picture, which may be a file of an earlier set.
QCoro::Task<QSet<QString>> ourFilesShownOn(Screen screen)
{
    QSet<QString> names;
    const DesktopState state = co_await Platform::desktopPictures().state(screen);
    for (const DesktopPart &part : state) {
        if (part.picture && isOurs(*part.picture))
            names.insert(QFileInfo(part.picture->toLocalFile()).fileName());
    }
    co_return names;
}

// A desktop that cannot tell what it shows gets an entry for each screen we set, so that turning
// off gives back those and no others.
QCoro::Task<> noteSetting(StoredRecord stored, QList<Screen> screens)
{
    DesktopPictures &desktop = Platform::desktopPictures();
    if (desktop.readsBack())
        co_return;
    QHash<QString, SavedScreen> record = originalWallpapers(stored);
    const qsizetype before = record.size();
    for (const Screen &screen : std::as_const(screens)) {
        if (record.contains(screen.name))
            continue;
        const DesktopState state = co_await desktop.state(screen);
        SavedScreen saved;
        for (auto it = state.cbegin(); it != state.cend(); ++it)
            saved.parts.insert(it.key(), it->settings);
        record.insert(screen.name, saved);
    }
    if (record.size() != before)
        saveRecord(stored, record);
}

// Sets the file as the screen's picture, or spanned over all screens when there is no screen.
// When the desktop does not take it, the file goes again, unless the desktop shows it all the same.
QCoro::Task<> show(std::optional<Screen> screen, QString path)
{
    DesktopPictures &desktop = Platform::desktopPictures();
    const QUrl url = QUrl::fromLocalFile(path);
    bool failed = false;
    try {
        if (screen)
            co_await desktop.setPicture(*screen, url);
        else
            co_await desktop.setSpanned(url);
    } catch (const DesktopError &) {
        failed = true;
    }
    if (!failed)
        co_return;
    bool shown = false;
    if (desktop.readsBack()) {
        try {
            const Screen on = screen ? *screen : Platform::screens().list().value(0);
            shown = (co_await ourFilesShownOn(on)).contains(QFileInfo(path).fileName());
        } catch (const DesktopError &) {
        }
    }
    if (!shown) {
        const QStringList untaken{path};
        co_await removeFiles(untaken);
    }
    throw DesktopError("The desktop did not take the picture.");
}

// The end of a set: the files of earlier sets go, and so does the memory the set's pictures
// held, which the C library would otherwise keep in its per-thread pools.
QCoro::Task<> tidyUp(QSet<QString> keep)
{
    auto tidy = [keep, path = folder()] {
        QDir dir(path);
        const QStringList entries = dir.entryList(QDir::Files | QDir::Hidden | QDir::System);
        for (const QString &entry : entries) {
            if (!keep.contains(entry))
                dir.remove(entry);
        }
#if defined(__GLIBC__)
        malloc_trim(0);
#endif
    };
    co_await QtConcurrent::run(std::move(tidy));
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

QMap<int, QString> newestSet()
{
    // fileName() and the spanned picture's name: picture, stamp, then screen.
    static const QRegularExpression name(u"^pelmora-(-?\\d+)-(\\d+)-(\\d+|spanned)\\.jpg$"_s);
    const QDir dir(folder());
    QMap<int, QString> files;
    qint64 newest = -1;
    const QStringList entries = dir.entryList(QDir::Files);
    for (const QString &entry : entries) {
        const QRegularExpressionMatch match = name.match(entry);
        if (!match.hasMatch())
            continue;
        const qint64 stamp = match.captured(2).toLongLong();
        if (stamp < newest)
            continue;
        if (stamp > newest)
            files.clear();
        newest = stamp;
        const QString screen = match.captured(3);
        files.insert(screen == u"spanned"_s ? spannedScreens : screen.toInt(), dir.filePath(entry));
    }
    return files;
}

QHash<QString, SavedScreen> originalWallpapers(const StoredRecord &stored)
{
    const QJsonDocument document = QJsonDocument::fromJson(stored.read().toUtf8());
    QHash<QString, SavedScreen> record;
    const QJsonObject object = document.object();
    for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
        SavedScreen saved;
        if (it.value().isString()) {
            saved.earlierPicture = it.value().toString();
        } else if (it.value().isObject()) {
            const QJsonObject parts = it.value().toObject();
            for (auto part = parts.constBegin(); part != parts.constEnd(); ++part) {
                if (!part.value().isObject())
                    return {};
                saved.parts.insert(part.key(), part.value().toObject());
            }
        } else {
            return {};
        }
        record.insert(it.key(), saved);
    }
    return record;
}

QCoro::Task<> rememberOriginalWallpapers(StoredRecord stored)
{
    DesktopPictures &desktop = Platform::desktopPictures();
    // A desktop that cannot tell what it shows has its screens noted as they are set.
    if (!desktop.readsBack())
        co_return;
    QHash<QString, SavedScreen> record = originalWallpapers(stored);
    const QHash<QString, SavedScreen> before = record;
    const QList<Screen> screens = Platform::screens().list();
    for (const Screen &screen : screens) {
        const DesktopState state = co_await desktop.state(screen);
        SavedScreen saved = record.value(screen.name);
        // An earlier version's entry becomes the settings that show its picture.
        if (saved.earlierPicture) {
            for (auto it = state.cbegin(); it != state.cend(); ++it)
                saved.parts.insert(it.key(), savedSettings(&saved, it.key()));
            saved.earlierPicture.reset();
        }
        // A part that shows one of our files keeps what was saved before.
        for (auto it = state.cbegin(); it != state.cend(); ++it) {
            if (!it->picture || !isOurs(*it->picture))
                saved.parts.insert(it.key(), it->settings);
        }
        if (!saved.parts.isEmpty())
            record.insert(screen.name, saved);
    }
    if (record != before)
        saveRecord(stored, record);
}

QCoro::Task<bool> ourWallpaperShowing()
{
    const QList<Screen> screens = Platform::screens().list();
    for (const Screen &screen : screens) {
        QSet<QString> shown;
        try {
            shown = co_await ourFilesShownOn(screen);
        } catch (const DesktopError &) {
        }
        if (!shown.isEmpty())
            co_return true;
    }
    co_return false;
}

QCoro::Task<> restoreOriginalWallpapers(StoredRecord stored)
{
    // A set still under way would put our picture back afterwards: the restore waits until it
    // has stopped.
    SetQueue &sets = queue();
    while (sets.running)
        co_await qCoro(&sets, &SetQueue::released);
    sets.running = true;
    const auto release = qScopeGuard([&sets] { sets.release(); });

    const QHash<QString, SavedScreen> record = originalWallpapers(stored);
    // Only an earlier version stored a record without entries: on a desktop that cannot tell
    // what it shows, it stands for every screen.
    const bool earlierEmptyRecord = record.isEmpty() && !stored.read().isEmpty();
    DesktopPictures &desktop = Platform::desktopPictures();
    const QList<Screen> screens = Platform::screens().list();

    // A screen without an entry of its own takes the entry of the first screen that has a
    // usable one, or of the first such name in the record when none of today's screens has one.
    QStringList names = record.keys();
    names.sort();
    for (auto it = screens.crbegin(); it != screens.crend(); ++it)
        names.prepend(it->name);
    const SavedScreen *shared = nullptr;
    for (const QString &name : std::as_const(names)) {
        const auto entry = record.constFind(name);
        if (entry != record.cend() && usable(*entry)) {
            shared = &*entry;
            break;
        }
    }

    bool leftOurs = false;
    for (const Screen &screen : screens) {
        const auto entry = record.constFind(screen.name);
        const SavedScreen *own = entry != record.cend() ? &*entry : nullptr;
        const bool readsBack = desktop.readsBack();
        // A desktop that cannot tell gives back only the screens we set.
        if (!readsBack && !own && !earlierEmptyRecord)
            continue;
        const SavedScreen *saved = own ? own : (readsBack ? shared : nullptr);
        DesktopState state;
        bool read = true;
        try {
            state = co_await desktop.state(screen);
        } catch (const DesktopError &) {
            read = false;
        }
        if (!read) {
            leftOurs = true;
            continue;
        }
        // The parts that no longer show our files show the user's choice: they stay.
        QMap<QString, QJsonObject> parts;
        for (auto it = state.cbegin(); it != state.cend(); ++it) {
            if (!readsBack || (it->picture && isOurs(*it->picture)))
                parts.insert(it.key(), savedSettings(saved, it.key()));
        }
        if (parts.isEmpty())
            continue;
        bool restored = false;
        try {
            co_await desktop.restore(screen, parts);
            restored = true;
        } catch (const DesktopError &) {
        }
        if (restored)
            continue;
        // The desktop's defaults instead.
        QMap<QString, QJsonObject> defaults;
        for (auto it = parts.cbegin(); it != parts.cend(); ++it)
            defaults.insert(it.key(), {});
        try {
            co_await desktop.restore(screen, defaults);
        } catch (const DesktopError &) {
            leftOurs = true;
        }
    }
    // Kept while a screen still shows our file, so that turning off again can restore it.
    if (!leftOurs)
        stored.remove();
}

QCoro::Task<bool> setScreenImages(Superseded superseded, QList<Screen> screens, QList<ScreenImage> images,
                                  StoredRecord originals)
{
    mapLargeBlocksOnTheirOwn();
    // Whatever way this ends, the images are not freed here.
    const auto releaseImages = qScopeGuard([&images] {
        if (!images.isEmpty())
            releaseOnWorker(std::move(images));
    });
    SetQueue &sets = queue();
    while (sets.running)
        co_await qCoro(&sets, &SetQueue::released);
    if (superseded())
        co_return false;
    if (images.isEmpty() || screens.isEmpty())
        co_return true;
    sets.running = true;
    const auto release = qScopeGuard([&sets] { sets.release(); });

    co_await rememberOriginalWallpapers(originals);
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
        QFuture<JpegWrite> writing;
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
            writing = startWriting(imageFor(largest).image, folder() + u'/' + name);
        } else {
            QList<WallpaperPicture> parts;
            for (qsizetype i = 0; i < screens.size(); ++i)
                parts.append(imageFor(i).image);
            name = u"pelmora-%1-%2-spanned.jpg"_s.arg(images[0].pictureId).arg(stamp);
            writing = startWritingSpanned(std::move(parts), screens, folder() + u'/' + name);
        }
        images.clear();
        const JpegWrite outcome = co_await writing;
        const bool wrote = written(outcome);
        if (superseded())
            co_return false;
        if (!wrote) {
            keep.unite(co_await ourFilesShownOn(screens[0]));
        } else {
            co_await noteSetting(originals, screens);
            std::optional<Screen> on;
            if (onePicture)
                on = screens[0];
            co_await show(on, folder() + u'/' + name);
            keep.insert(name);
        }
    } else {
        // All screens' files at once; they are set in order once all are written.
        QStringList names;
        QList<QFuture<JpegWrite>> writing;
        for (qsizetype i = 0; i < screens.size(); ++i) {
            names.append(fileName(imageFor(i).pictureId, stamp, int(i)));
            writing.append(startWriting(imageFor(i).image, folder() + u'/' + names.last()));
        }
        images.clear();
        QList<JpegWrite> outcomes;
        for (const QFuture<JpegWrite> &file : std::as_const(writing)) {
            const JpegWrite outcome = co_await file;
            outcomes.append(outcome);
        }
        // The files written for screens that are not reached are not left behind.
        QStringList unshown;
        for (qsizetype i = 0; i < screens.size(); ++i) {
            if (outcomes[i] == JpegWrite::Written)
                unshown.append(folder() + u'/' + names[i]);
        }
        std::exception_ptr failure;
        for (qsizetype i = 0; i < screens.size() && !failure; ++i) {
            if (superseded())
                co_return false;
            const QString path = folder() + u'/' + names[i];
            unshown.removeOne(path);
            try {
                if (!written(outcomes[i])) {
                    keep.unite(co_await ourFilesShownOn(screens[i]));
                    continue;
                }
                keep.insert(names[i]);
                co_await noteSetting(originals, screens.mid(i, 1));
                co_await show(screens[i], path);
            } catch (...) {
                failure = std::current_exception();
            }
        }
        if (failure) {
            co_await removeFiles(unshown);
            std::rethrow_exception(failure);
        }
    }
    if (superseded())
        co_return false;
    // Only now: until every screen shows the new files, some may still show the old ones.
    co_await tidyUp(keep);
    co_return true;
}

} // namespace WallpaperFiles

#include "WallpaperFiles.moc"
