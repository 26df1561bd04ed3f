#include "WallpaperController.h"

#include "pictures/InFlight.h"
#include "pictures/PicturePipeline.h"
#include "pictures/ReleaseOnWorker.h"
#include "pictures/WallpaperFiles.h"
#include "platform/Clock.h"
#include "platform/Platform.h"
#include "platform/Screens.h"

#include <QPointer>
#include <QScopeGuard>

#include <chrono>

namespace {

constexpr std::chrono::seconds noteDuration{4};
const QString failedNote = QStringLiteral("Couldn't set the wallpaper.");

} // namespace

WallpaperController::WallpaperController(const PicturePipeline &pipeline, StoredRecord originals, Chooser chooser,
                                         QObject *parent)
    : QObject(parent)
    , m_pipeline(pipeline)
    , m_originals(std::move(originals))
    , m_choose(std::move(chooser))
{
}

void WallpaperController::setOnEveryScreen(WallpaperItem item, ArtShade shade)
{
    // Numbered now, so that a later wallpaper supersedes this one even while it still renders.
    Superseded set = m_sets.newSet();
    const QString note = QStringLiteral("On your desktop: ") + item.painting.title;
    finish(std::move(set), {item}, shade, note);
}

void WallpaperController::setPerDisplay(WallpaperItem first, ArtStyle style, ArtShade shade)
{
    Superseded set = m_sets.newSet();
    showNote(QStringLiteral("On your desktops: ") + first.painting.title + QStringLiteral(" and more"));
    gatherAndSet(std::move(set), first, style, shade, Platform::screens().list().size());
}

QCoro::Task<> WallpaperController::gatherAndSet(Superseded set, WallpaperItem first, ArtStyle style, ArtShade shade,
                                                 qsizetype screens)
{
    const QPointer<WallpaperController> self(this);
    const InFlight working(this, m_inFlight);
    // The first screen shows the picture as the user sees it; the others the pictures that follow.
    // A picture that cannot be chosen or loaded leaves no entry, so the next one moves up.
    QList<WallpaperItem> items{first};
    // The pictures loaded here are let go on workers, whichever way this ends.
    const auto releaseItems = qScopeGuard([&items] {
        if (!items.isEmpty())
            releaseOnWorker(std::move(items));
    });
    // A superseded set gathers no more: its pictures would not be shown.
    const auto wanted = [self, set] { return self && !set(); };
    for (qsizetype offset = 1; offset < screens && self; ++offset) {
        const std::optional<Painting> next = m_choose(offset);
        if (!next)
            continue;
        std::optional<QImage> styled = co_await m_pipeline.loadStyled(*next, style, wanted);
        if (styled)
            items.append({std::move(*styled), *next});
    }
    if (!self)
        co_return;
    // The note shown at the start stands on success.
    co_await finish(std::move(set), std::move(items), shade, QString());
}

QCoro::Task<> WallpaperController::finish(Superseded set, QList<WallpaperItem> items, ArtShade shade, QString successNote)
{
    const QPointer<WallpaperController> self(this);
    const InFlight working(this, m_inFlight);
    const qint64 pictureId = items.first().painting.id;
    bool failed = false;
    bool done = false;
    try {
        done = co_await setWallpapers(std::move(set), std::move(items), m_pipeline.overrides(), shade, m_originals);
    } catch (const std::exception &) {
        failed = true;
    }
    if (!self)
        co_return;
    if (failed) {
        showNote(failedNote);
        co_return;
    }
    // Superseded: the newer wallpaper reports for itself.
    if (!done)
        co_return;
    Q_EMIT wallpaperSet(pictureId);
    if (!successNote.isEmpty())
        showNote(successNote);
}

QCoro::Task<> WallpaperController::restore()
{
    const QPointer<WallpaperController> self(this);
    const InFlight working(this, m_inFlight);
    // A set still under way would put our picture back afterwards.
    m_sets.newSet();
    co_await WallpaperFiles::restoreOriginalWallpapers(m_originals);
    if (self)
        showNote(QStringLiteral("Pelmora wallpaper is off."));
}

void WallpaperController::showNote(const QString &note)
{
    if (m_note != note) {
        m_note = note;
        Q_EMIT noteChanged();
    }
    clearNoteLater();
}

QCoro::Task<> WallpaperController::clearNoteLater()
{
    // Each note clears 4 seconds after it appeared, taking any later note with it.
    const QPointer<WallpaperController> self(this);
    co_await Platform::clock().sleep(noteDuration);
    if (self && m_note) {
        m_note.reset();
        Q_EMIT noteChanged();
    }
}
