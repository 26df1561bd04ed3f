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

// The record is in the settings file before the desktop is asked for a set: killed right after
// it, the program still finds the user's own pictures to give back.
QCoro::Task<> saveRecord(StoredRecord stored, QHash<QString, SavedScreen> record)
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
    co_await stored.saved();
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

// The names of our files that the parts of a state show.
QSet<QString> ourFilesIn(const DesktopState &state)
{
    QSet<QString> names;
    for (const DesktopPart &part : state) {
        if (part.picture && isOurs(*part.picture))
            names.insert(QFileInfo(part.picture->toLocalFile()).fileName());
    }
    return names;
}

// The names of our files that each screen shows; nothing for a screen whose desktop cannot be
// read. A screen left out of a set keeps its picture, which may be a file of an earlier set.
QCoro::Task<QList<std::optional<QSet<QString>>>> ourFilesShownOn(QList<Screen> screens)
{
    QList<std::optional<QSet<QString>>> shown;
    if (screens.isEmpty())
        co_return shown;
    const QList<std::optional<DesktopState>> states = co_await Platform::desktopPictures().states(screens);
    for (const std::optional<DesktopState> &state : states)
        shown.append(state ? std::optional(ourFilesIn(*state)) : std::nullopt);
    co_return shown;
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
        co_await saveRecord(stored, record);
}

// Shows each file on its screen (or, with no screen, one file spanned over all), and reads back,
// through the same desktop, which screens show their file: a file a desktop that can tell does
// not show was not taken, whatever the desktop answered. Returns the names of the files on show;
// throws DesktopError when any was not taken, once the files not on show are gone.
QCoro::Task<QSet<QString>> show(QList<ScreenFile> files, bool spanned)
{
    DesktopPictures &desktop = Platform::desktopPictures();
    bool failed = false;
    try {
        if (spanned)
            co_await desktop.setSpanned(files.first().file);
        else
            co_await desktop.setPictures(files);
    } catch (const DesktopError &) {
        failed = true;
    }
    QSet<QString> onShow;
    QStringList untaken;
    if (desktop.readsBack()) {
        QList<Screen> screens;
        for (const ScreenFile &file : std::as_const(files))
            screens.append(file.screen);
        const QList<std::optional<QSet<QString>>> shown = co_await ourFilesShownOn(screens);
        for (qsizetype i = 0; i < files.size(); ++i) {
            const QString name = QFileInfo(files[i].file.toLocalFile()).fileName();
            if (shown.value(i) && shown.value(i)->contains(name))
                onShow.insert(name);
            else
                untaken.append(files[i].file.toLocalFile());
        }
    } else {
        for (const ScreenFile &file : std::as_const(files)) {
            if (failed)
                untaken.append(file.file.toLocalFile());
            else
                onShow.insert(QFileInfo(file.file.toLocalFile()).fileName());
        }
    }
    if (!failed && untaken.isEmpty())
        co_return onShow;
    untaken.removeDuplicates();
    co_await removeFiles(untaken);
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
    const QList<std::optional<DesktopState>> states = co_await desktop.states(screens);
    for (qsizetype i = 0; i < screens.size(); ++i) {
        if (!states.value(i))
            throw DesktopError("The desktop could not be read.");
        const DesktopState &state = *states[i];
        const Screen &screen = screens[i];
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
        co_await saveRecord(stored, record);
}

QCoro::Task<bool> ourWallpaperShowing()
{
    const QList<std::optional<QSet<QString>>> shown = co_await ourFilesShownOn(Platform::screens().list());
    co_return std::any_of(shown.cbegin(), shown.cend(), [](const auto &names) { return names && !names->isEmpty(); });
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
    const bool readsBack = desktop.readsBack();
    const QList<std::optional<DesktopState>> states = co_await desktop.states(screens);
    // Every screen that goes back, given back in one go.
    QList<ScreenParts> giveBack;
    for (qsizetype i = 0; i < screens.size(); ++i) {
        const Screen &screen = screens[i];
        const auto entry = record.constFind(screen.name);
        const SavedScreen *own = entry != record.cend() ? &*entry : nullptr;
        // A desktop that cannot tell gives back only the screens we set.
        if (!readsBack && !own && !earlierEmptyRecord)
            continue;
        const SavedScreen *saved = own ? own : (readsBack ? shared : nullptr);
        if (!states.value(i)) {
            leftOurs = true;
            continue;
        }
        // The parts that no longer show our files show the user's choice: they stay.
        QMap<QString, QJsonObject> parts;
        for (auto it = states[i]->cbegin(); it != states[i]->cend(); ++it) {
            if (!readsBack || (it->picture && isOurs(*it->picture)))
                parts.insert(it.key(), savedSettings(saved, it.key()));
        }
        if (!parts.isEmpty())
            giveBack.append({screen, parts});
    }
    bool restored = giveBack.isEmpty();
    if (!restored) {
        try {
            co_await desktop.restoreScreens(giveBack);
            restored = true;
        } catch (const DesktopError &) {
        }
    }
    // Refused: screen by screen, each that the desktop refuses getting the desktop's defaults.
    if (restored)
        giveBack.clear();
    for (const ScreenParts &screen : std::as_const(giveBack)) {
        try {
            co_await desktop.restore(screen.screen, screen.parts);
            continue;
        } catch (const DesktopError &) {
        }
        QMap<QString, QJsonObject> defaults;
        for (auto it = screen.parts.cbegin(); it != screen.parts.cend(); ++it)
            defaults.insert(it.key(), {});
        try {
            co_await desktop.restore(screen.screen, defaults);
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
            const QList<std::optional<QSet<QString>>> shown = co_await ourFilesShownOn(screens.mid(0, 1));
            keep.unite(shown.value(0).value_or(QSet<QString>()));
        } else {
            co_await noteSetting(originals, screens);
            const QList<ScreenFile> file{{screens[0], QUrl::fromLocalFile(folder() + u'/' + name)}};
            keep.unite(co_await show(file, !onePicture));
        }
    } else {
        // All screens' files at once, then all shown in one go.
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
        if (superseded())
            co_return false;
        // A file that could not be written stops the set there: the screens before it are set,
        // the others keep their pictures, and the files written for them go.
        qsizetype reached = screens.size();
        for (qsizetype i = 0; i < screens.size(); ++i) {
            if (outcomes[i] == JpegWrite::NotWritten) {
                reached = i;
                break;
            }
        }
        QStringList unshown;
        QList<ScreenFile> files;
        QList<Screen> unchanged; // nothing to write: the screen keeps its picture
        for (qsizetype i = 0; i < screens.size(); ++i) {
            const QString path = folder() + u'/' + names[i];
            if (outcomes[i] != JpegWrite::Written)
                unchanged.append(screens[i]);
            else if (i < reached)
                files.append({screens[i], QUrl::fromLocalFile(path)});
            else
                unshown.append(path);
        }
        std::exception_ptr failure;
        try {
            const QList<std::optional<QSet<QString>>> kept = co_await ourFilesShownOn(unchanged);
            for (const std::optional<QSet<QString>> &names : kept)
                keep.unite(names.value_or(QSet<QString>()));
            if (!files.isEmpty()) {
                QList<Screen> set;
                for (const ScreenFile &file : std::as_const(files))
                    set.append(file.screen);
                co_await noteSetting(originals, set);
                keep.unite(co_await show(files, false));
            }
            if (reached < screens.size())
                throw WallpaperFileError("The wallpaper file could not be written.");
        } catch (...) {
            failure = std::current_exception();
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
