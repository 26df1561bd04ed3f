/*
 * Paints a layer window's ground from the newest wallpaper set. `lay` collects the screen frames
 * and starts `read` on a worker thread. `read` works out the part of the file under the window,
 * then reads and scales only that part. When the read finishes, the image becomes the window's
 * ground; a null image leaves the ground as it was. Calling `lay` again drops any read still under
 * way.
 */
#include "WallpaperGround.h"

#include "LayerWindow.h"
#include "pictures/WallpaperFiles.h"
#include "platform/Platform.h"
#include "platform/Screens.h"

#include <QFutureWatcher>
#include <QImageReader>
#include <QPainter>
#include <QtConcurrent>

#include <algorithm>

namespace WallpaperGround {

QImage read(const QMap<int, QString> &files, const QList<QRect> &frames, int index, const QRect &area, qreal scale)
{
    // A null image comes back for an unknown screen or an empty area, and `lay` then keeps the old
    // ground.
    if (index < 0 || index >= frames.size() || area.isEmpty())
        return {};
    const QRect frame = frames[index];
    QImageReader reader;
    // The part of the file the screen shows, in the file's pixels.
    QRectF shown;
    // A file for this screen wins, then one spanning all screens, then any single file.
    if (files.contains(index)) {
        // Written at the screen's own size.
        reader.setFileName(files.value(index));
        shown = QRectF(QPointF(), QSizeF(reader.size()));
    } else if (files.contains(WallpaperFiles::spannedScreens)) {
        // Laid over the screens' layout.
        reader.setFileName(files.value(WallpaperFiles::spannedScreens));
        QRect bounds;
        for (const QRect &each : frames)
            bounds |= each;
        // Scale from layout to file: a file 7680 wide over screens spanning 3840 gives k = 2. A
        // frame at x 1920, 1920×1080, then shows the file's rectangle at (3840, 0), 3840×2160.
        const qreal k = qreal(reader.size().width()) / bounds.width();
        shown = QRectF(QPointF(frame.topLeft() - bounds.topLeft()) * k, QSizeF(frame.size()) * k);
    } else if (!files.isEmpty()) {
        // One file for every screen, which the desktop scales to fill each, cut at the centre.
        reader.setFileName(files.first());
        const QSizeF size(reader.size());
        // The file is scaled to cover the frame, and the middle is kept. A 1000×1000 file on a
        // 1920×1080 frame gives k = 1.92 and shows 1000×562.5 of the file, starting at y 218.75.
        const qreal k = std::max(frame.width() / size.width(), frame.height() / size.height());
        const QSizeF seen = QSizeF(frame.size()) / k;
        shown = QRectF(QPointF((size.width() - seen.width()) / 2, (size.height() - seen.height()) / 2), seen);
    }
    // With no files, `shown` stays empty and the read returns a null image.
    if (shown.isEmpty())
        return {};
    // Converts frame pixels to file pixels, so the window's area can be mapped into the part of
    // the file that is shown.
    const qreal kx = shown.width() / frame.width();
    const qreal ky = shown.height() / frame.height();
    const QRectF under(shown.x() + (area.x() - frame.x()) * kx, shown.y() + (area.y() - frame.y()) * ky,
                       area.width() * kx, area.height() * ky);
    // The clip is rounded outward and kept inside the file's bounds.
    reader.setClipRect(under.toAlignedRect() & QRect(QPoint(), reader.size()));
    // Sized in device pixels: a 200×100 window at scale 2 reads 400×200.
    reader.setScaledSize((QSizeF(area.size()) * scale).toSize());
    return reader.read();
}

void lay(LayerWindow &window, const QRect &screenFrame)
{
    QList<QRect> frames;
    const QList<Screen> screens = Platform::screens().list();
    for (const Screen &screen : screens)
        frames.append(screen.frame);
    // `indexOf` gives -1 for a frame that is no longer listed, and `read` then returns a null
    // image.
    const int index = int(frames.indexOf(screenFrame));
    const QRect area = window.geometry();
    const qreal scale = window.devicePixelRatioF();
    // A read still under way is of an older set: its answer must not come last.
    qDeleteAll(window.findChildren<QFutureWatcher<QImage> *>(Qt::FindDirectChildrenOnly));
    auto *watcher = new QFutureWatcher<QImage>(&window);
    QObject::connect(watcher, &QFutureWatcher<QImage>::finished, &window, [watcher, &window] {
        const QImage image = watcher->result();
        // Deleted once its result has been taken, so it is no longer among the children the next
        // `lay` clears.
        watcher->deleteLater();
        if (image.isNull())
            return;
        // The image is stretched over the whole area it is asked to paint.
        window.setGround([image](QPainter &painter, const QRect &on) {
            painter.drawImage(QRectF(QPointF(), QSizeF(on.size())), image);
        });
    });
    // Captures by value. The newest set is looked up on the worker thread.
    watcher->setFuture(QtConcurrent::run([frames, index, area, scale] {
        return read(WallpaperFiles::newestSet(), frames, index, area, scale);
    }));
}

} // namespace WallpaperGround
