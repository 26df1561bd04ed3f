#include "WallpaperSet.h"

#include "pictures/DetectedFocus.h"
#include "pictures/FocusOverrides.h"
#include "pictures/WallpaperFiles.h"
#include "platform/Platform.h"

QPointF wallpaperFocus(const FocusOverrides &overrides, qint64 id)
{
    return overrides.focus(id).value_or(DetectedFocus::value(id).value_or(QPointF(0.5, 0.5)));
}

QCoro::Task<bool> setWallpapers(Superseded superseded, QList<WallpaperItem> items, const FocusOverrides &overrides, ArtShade shade,
                                StoredRecord originals)
{
    if (items.isEmpty())
        co_return true;
    const QList<Screen> screens = Platform::screens().list();

    // The positions are read here, on the main thread; the pictures are composed as they are written.
    QList<WallpaperFiles::ScreenImage> images;
    for (qsizetype i = 0; i < screens.size(); ++i) {
        const WallpaperItem &item = i < items.size() ? items[i] : items[0];
        const qint64 id = item.painting.id;
        // A screen without a size shows the picture as it is.
        if (screens[i].frame.isEmpty()) {
            images.append({id, item.image});
            continue;
        }
        const WallpaperArt art(item.image, wallpaperFocus(overrides, id), overrides.zoom(id), QSizeF(screens[i].frame.size()),
                               shade);
        images.append({id, WallpaperPicture(art, screens[i].scale)});
    }
    items.clear();
    const bool done = co_await WallpaperFiles::setScreenImages(std::move(superseded), screens, std::move(images), originals);
    co_return done;
}
