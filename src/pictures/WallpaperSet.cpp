#include "WallpaperSet.h"

#include "pictures/DetectedFocus.h"
#include "pictures/FocusOverrides.h"
#include "pictures/WallpaperFiles.h"
#include "platform/Platform.h"

#include <QCoroFuture>
#include <QtConcurrentMap>
#include <QtConcurrentRun>

#include <numeric>

QImage renderWallpaper(const WallpaperArt &art, const Screen &screen)
{
    if (screen.frame.isEmpty())
        return {};
    return art.render(screen.scale);
}

QPointF wallpaperFocus(const FocusOverrides &overrides, qint64 id)
{
    return overrides.focus(id).value_or(DetectedFocus::value(id).value_or(QPointF(0.5, 0.5)));
}

QCoro::Task<bool> setWallpapers(quint64 set, QList<WallpaperItem> items, const FocusOverrides &overrides, ArtShade shade,
                                StoredRecord originals)
{
    if (items.isEmpty())
        co_return true;
    const QList<Screen> screens = Platform::screens().list();

    // The positions are read here, on the main thread.
    QList<WallpaperArt> arts;
    QList<WallpaperFiles::ScreenImage> fallbacks;
    for (qsizetype i = 0; i < screens.size(); ++i) {
        const WallpaperItem &item = i < items.size() ? items[i] : items[0];
        const qint64 id = item.painting.id;
        arts.append(WallpaperArt(item.image, wallpaperFocus(overrides, id), overrides.zoom(id),
                                 QSizeF(screens[i].frame.size()), shade));
        fallbacks.append({item.painting.id, item.image});
    }
    QList<int> indices(screens.size());
    std::iota(indices.begin(), indices.end(), 0);
    auto renderAll = [arts, screens, fallbacks, indices] {
        return QtConcurrent::blockingMapped<QList<WallpaperFiles::ScreenImage>>(indices, [&](int i) {
            const QImage rendered = renderWallpaper(arts[i], screens[i]);
            return rendered.isNull() ? fallbacks[i] : WallpaperFiles::ScreenImage{fallbacks[i].pictureId, rendered};
        });
    };
    const QList<WallpaperFiles::ScreenImage> images = co_await QtConcurrent::run(renderAll);
    const bool done = co_await WallpaperFiles::setScreenImages(set, screens, images, originals);
    co_return done;
}
