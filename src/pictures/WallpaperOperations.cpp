// The model's wallpaper operations: putting the picture on the desktop, one picture per display,
// turning it off, and the short notes that report each step.
#include "model/WeatherModel.h"

#include "model/DesktopLayer.h"
#include "pictures/ArtStyle.h"
#include "pictures/FaceFocus.h"
#include "pictures/ImageCache.h"
#include "pictures/WallpaperFiles.h"
#include "pictures/WallpaperSet.h"
#include "platform/Clock.h"
#include "platform/Platform.h"
#include "platform/Screens.h"
#include "platform/SettingsStore.h"

#include <QCoroFuture>
#include <QPointer>
#include <QtConcurrentRun>

#include <chrono>

namespace {

constexpr std::chrono::seconds noteDuration{4};
const QString failedNote = QStringLiteral("Couldn't set the wallpaper.");

} // namespace

void WeatherModel::setWallpaper()
{
    if (m_styled.isNull() || !m_painting)
        return;
    // Numbered now, so that a later wallpaper supersedes this one even while it still loads.
    const quint64 set = WallpaperFiles::newSet();
    if (perDisplay() && Platform::screens().list().size() > 1) {
        showNote(QStringLiteral("On your desktops: ") + m_painting->title + QStringLiteral(" and more"));
        setWallpaperPerDisplay(set, m_styled, *m_painting, effectiveStyle());
        return;
    }
    finishWallpaperSet(set, {{m_styled, *m_painting}}, QStringLiteral("On your desktop: ") + m_painting->title);
}

QCoro::Task<> WeatherModel::setWallpaperPerDisplay(quint64 set, QImage styled, Painting painting, ArtStyle style)
{
    const QPointer<WeatherModel> self(this);
    // The first screen shows the picture as the user sees it; the others the pictures that follow.
    // A picture that cannot be chosen or loaded leaves no entry, so the next one moves up.
    QList<WallpaperItem> items{{styled, painting}};
    const qsizetype screens = Platform::screens().list().size();
    for (qsizetype offset = 1; offset < screens && self; ++offset) {
        const std::optional<Painting> next = choosePicture(offset);
        if (!next)
            continue;
        const QImage image = co_await loadImage(*next);
        if (image.isNull())
            continue;
        // Found once and kept: the wallpaper art places the picture by it.
        co_await focusPoint(image, next->id);
        auto styleWork = [image, style] { return applyStyle(image, style); };
        const QImage nextStyled = co_await QtConcurrent::run(styleWork);
        items.append({nextStyled, *next});
    }
    if (!self)
        co_return;
    // The note shown at the start stands on success.
    co_await finishWallpaperSet(set, items, QString());
}

QCoro::Task<> WeatherModel::finishWallpaperSet(quint64 set, QList<WallpaperItem> items, QString successNote)
{
    const QPointer<WeatherModel> self(this);
    const qint64 pictureId = items.first().painting.id;
    bool failed = false;
    bool done = false;
    try {
        const bool finished = co_await setWallpapers(set, items, isLightLook());
        done = finished;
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
    setWallpaperActive(true);
    DesktopLayer::current().showOverlays();
    lastWallpaperID = pictureId;
    if (!successNote.isEmpty())
        showNote(successNote);
}

QCoro::Task<> WeatherModel::turnWallpaperOff()
{
    const QPointer<WeatherModel> self(this);
    DesktopLayer::current().stopLiveDesktop();
    setAutoWallpaper(false);
    setWallpaperActive(false);
    lastWallpaperID.reset();
    Platform::settings().setValue(QStringLiteral("wallpaperMode"), false);
    DesktopLayer::current().hideOverlays();
    co_await WallpaperFiles::restoreOriginalWallpapers();
    if (self)
        showNote(QStringLiteral("Pelmora wallpaper is off."));
}

void WeatherModel::setAutoWallpaper(bool on)
{
    store(QStringLiteral("autoWallpaper"), on);
    if (autoWallpaper())
        setWallpaper();
}

void WeatherModel::showNote(const QString &note)
{
    setWallpaperNote(note);
    clearNoteLater();
}

QCoro::Task<> WeatherModel::clearNoteLater()
{
    // Each note clears 4 seconds after it appeared, taking any later note with it.
    const QPointer<WeatherModel> self(this);
    co_await Platform::clock().sleep(noteDuration);
    if (self)
        setWallpaperNote(std::nullopt);
}
