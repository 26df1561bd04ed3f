/*
 * Builds the main view's backdrop in three background stages: placing the picture, drawing the
 * shade image, and blurring a reduced copy of the scene for translucent shapes. Each stage runs on
 * a QtConcurrent worker inside a coroutine and carries its own generation counter. A result is
 * kept only if the backdrop still exists and no newer request of that kind has started, so results
 * computed for an older size or picture are dropped. A newly placed picture moves the current one
 * to m_previous and starts the fade, and paint composes only the images that are ready.
 */
#include "ViewBackdrop.h"

#include "EaseInOut.h"
#include "display/Colors.h"
#include "pictures/FocusFill.h"
#include "pictures/ReleaseOnWorker.h"

#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QWidget>
#include <QtConcurrent>

#include <QCoroFuture>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

constexpr int fadeMilliseconds = 1600;
// The material is blurred at an eighth of the view's size, then drawn enlarged.
constexpr int materialReduction = 8;
constexpr int blurRadius = 2;
constexpr int blurPasses = 3;

// The picture cropped and scaled to cover `pixels` around its focus, as FocusFill places it.
QImage placeImage(QImage image, QSize pixels, QPointF focus, double zoom)
{
    // The result is where the whole picture would lie in frame pixels, with a negative origin
    // where it overflows the frame; an empty result leaves nothing to draw.
    const QRectF placed = FocusFill::layout(QSizeF(pixels), QSizeF(image.size()), focus, zoom);
    if (placed.isEmpty())
        return {};
    // Formats of less than a byte per pixel cannot be addressed by the byte offsets below, so they
    // are converted first.
    if (image.depth() % 8 != 0)
        image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // The part of the picture that lands in the frame, read in place.
    const double scale = placed.width() / image.width();
    QRect source(int(std::floor(-placed.x() / scale)), int(std::floor(-placed.y() / scale)),
                 int(std::ceil(pixels.width() / scale)), int(std::ceil(pixels.height() / scale)));
    // Clamping keeps the borrowed rectangle inside the picture's buffer when rounding runs past
    // its edge.
    source = source.intersected(image.rect());
    if (source.isEmpty())
        return {};
    const int bytes = image.depth() / 8;
    // This wraps the picture's own bytes with the original stride instead of copying them, so it
    // is valid only while `image` lives.
    const QImage part(image.constBits() + qsizetype(source.y()) * image.bytesPerLine() + qsizetype(source.x()) * bytes,
                      source.width(), source.height(), image.bytesPerLine(), image.format());
    // IgnoreAspectRatio stretches the rounded crop to exactly `pixels`.
    QImage placedImage = part.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).convertToFormat(QImage::Format_RGB32);
    // At a scale of 1 both steps can hand back the part itself, which only borrows the picture's
    // pixels: the picture is let go on a worker while what was placed from it is still drawn.
    if (placedImage.constBits() == part.constBits())
        placedImage = placedImage.copy();
    return placedImage;
}

// One pass of a box blur along the rows (or, transposed, the columns) of a 32-bit image.
void boxBlur(QImage &image, bool rows)
{
    // Each line is copied first, so every output averages original values rather than ones already
    // blurred in the same pass.
    const int length = rows ? image.width() : image.height();
    const int lines = rows ? image.height() : image.width();
    std::vector<QRgb> line(size_t(length), 0);
    for (int l = 0; l < lines; ++l) {
        auto pixel = [&](int i) -> QRgb & {
            return rows ? reinterpret_cast<QRgb *>(image.scanLine(l))[i] : reinterpret_cast<QRgb *>(image.scanLine(i))[l];
        };
        for (int i = 0; i < length; ++i)
            line[size_t(i)] = pixel(i);
        for (int i = 0; i < length; ++i) {
            int r = 0, g = 0, b = 0, a = 0, n = 0;
            // The window is cut off at the ends, and n counts only the samples actually summed:
            // with a radius of 2, an end pixel averages 3 values instead of 5.
            for (int k = std::max(0, i - blurRadius); k <= std::min(length - 1, i + blurRadius); ++k, ++n) {
                const QRgb c = line[size_t(k)];
                r += qRed(c);
                g += qGreen(c);
                b += qBlue(c);
                a += qAlpha(c);
            }
            pixel(i) = qRgba(r / n, g / n, b / n, a / n);
        }
    }
}

// The scene under the material (ground, picture, shade) reduced and blurred.
QImage blurredScene(const QImage &placed, const ArtShade &shade, QSize pixels)
{
    // A 1920 × 1080 view gives a 240 × 135 scene; the max keeps a tiny view at one pixel or more.
    const QSize small(std::max(1, pixels.width() / materialReduction), std::max(1, pixels.height() / materialReduction));
    QImage scene(small, QImage::Format_RGB32);
    // The ground is filled first, so without a picture the material still blurs the navy ground
    // under the shade.
    scene.fill(nightNavy());
    {
        QPainter painter(&scene);
        if (!placed.isNull()) {
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            // The picture is first scaled down with smooth filtering, so the large image is
            // averaged rather than sampled by drawImage.
            painter.drawImage(QRectF(QPointF(0, 0), QSizeF(small)), placed.scaled(small, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
        }
        shade.paint(painter, QRectF(QPointF(0, 0), QSizeF(small)));
    }
    // Running the box blur three times along rows and then columns gives a softer, near-Gaussian
    // result.
    for (int pass = 0; pass < blurPasses; ++pass) {
        boxBlur(scene, true);
        boxBlur(scene, false);
    }
    return scene;
}

QColor tint(ViewBackdrop::Scheme scheme)
{
    return scheme == ViewBackdrop::Scheme::Dark ? QColor::fromRgbF(0.07f, 0.08f, 0.1f, 0.32f)
                                                : QColor::fromRgbF(0.98f, 0.98f, 0.99f, 0.45f);
}

} // namespace

ViewBackdrop::ViewBackdrop(QWidget *view)
    : QObject(view)
    , m_view(view)
{
    // The fade's value is the opacity of the incoming picture, from 0 to 1.
    m_fade.setStartValue(0.0);
    m_fade.setEndValue(1.0);
    m_fade.setDuration(fadeMilliseconds);
    m_fade.setEasingCurve(easeInOut());
    connect(&m_fade, &QVariantAnimation::valueChanged, this, &ViewBackdrop::changed);
    // Once the fade ends the previous picture is no longer drawn, so it is handed to
    // releaseOnWorker and one more repaint goes out without it.
    connect(&m_fade, &QVariantAnimation::finished, this, [this] {
        releaseOnWorker(std::exchange(m_previous, std::nullopt));
        Q_EMIT changed();
    });
}

const ViewBackdrop *ViewBackdrop::of(const QWidget *widget)
{
    // The search walks up from the widget itself, and the first widget with a ViewBackdrop as a
    // direct child gives the result.
    for (const QWidget *w = widget; w; w = w->parentWidget()) {
        if (const auto *backdrop = w->findChild<const ViewBackdrop *>(QString(), Qt::FindDirectChildrenOnly))
            return backdrop;
    }
    return nullptr;
}

QSize ViewBackdrop::pixelSize() const
{
    // Each side is rounded up: 801 × 600 at a ratio of 1.25 gives 1002 × 750.
    return QSize(int(std::ceil(m_size.width() * m_ratio)), int(std::ceil(m_size.height() * m_ratio)));
}

void ViewBackdrop::setSize(QSize size, qreal devicePixelRatio)
{
    if (size == m_size && devicePixelRatio == m_ratio)
        return;
    m_size = size;
    m_ratio = devicePixelRatio;
    // The shade is redrawn at the new size. With a picture, re-placing it ends in placedReady,
    // which starts the blur; without one, the blur starts directly.
    drawShade(++m_shadeGeneration, m_shade, pixelSize(), m_ratio);
    if (m_picture)
        place(++m_placeGeneration, *m_picture, pixelSize());
    else
        startBlur();
}

void ViewBackdrop::setPicture(const std::optional<Picture> &picture)
{
    if (picture == m_picture)
        return;
    // The old picture is handed to releaseOnWorker, and the new one is kept as m_picture.
    releaseOnWorker(std::exchange(m_picture, picture));
    if (picture)
        place(++m_placeGeneration, *picture, pixelSize());
    else {
        // Bumping the generation drops any placement still running for the old picture, and then
        // the fade to the bare ground begins.
        ++m_placeGeneration;
        placedReady(std::nullopt);
    }
}

void ViewBackdrop::setShade(const ArtShade &shade)
{
    if (shade == m_shade)
        return;
    m_shade = shade;
    drawShade(++m_shadeGeneration, m_shade, pixelSize(), m_ratio);
    startBlur();
    // Until drawShade finishes, paint keeps showing the shade image drawn before.
    Q_EMIT changed();
}

std::optional<qint64> ViewBackdrop::pictureId() const
{
    // During a fade m_current already holds the incoming picture, so this reports the one being
    // faded to.
    return m_current ? std::optional(m_current->id) : std::nullopt;
}

QCoro::Task<> ViewBackdrop::place(quint64 generation, Picture picture, QSize pixels)
{
    // Before the first setSize the size is empty, and no work is started.
    if (pixels.isEmpty())
        co_return;
    // The QPointer shows whether the backdrop was destroyed while the worker ran.
    const QPointer<ViewBackdrop> self(this);
    // Named: GCC 12 destroys a temporary of a co_await expression twice.
    auto work = [picture, pixels] { return placeImage(picture.image, pixels, picture.focus, picture.zoom); };
    QImage placed = co_await QtConcurrent::run(work);
    // A later setPicture or setSize bumped the generation, so this result is out of date.
    if (!self || generation != m_placeGeneration)
        co_return;
    placed.setDevicePixelRatio(m_ratio);
    placedReady(Placed{picture.id, placed});
}

void ViewBackdrop::placedReady(const std::optional<Placed> &placed)
{
    // The same id means only the placement or size changed, so the new image replaces the old one
    // without a fade.
    const bool samePicture = placed && m_current && m_current->id == placed->id;
    if (samePicture) {
        releaseOnWorker(std::exchange(m_current, placed));
    } else if (placed || m_current) {
        // A picture that comes, goes or gives way fades over the one drawn now.
        if (isFading())
            m_fade.stop();
        releaseOnWorker(std::exchange(m_previous, std::exchange(m_current, placed)));
        m_fade.start();
    }
    // The material is built from the placed image, so every change here restarts the blur.
    startBlur();
    Q_EMIT changed();
}

void ViewBackdrop::startBlur()
{
    const QImage placed = m_current ? m_current->image : QImage();
    blur(++m_blurGeneration, placed, m_shade, pixelSize());
}

QCoro::Task<> ViewBackdrop::blur(quint64 generation, QImage placed, ArtShade shade, QSize pixels)
{
    if (pixels.isEmpty())
        co_return;
    const QPointer<ViewBackdrop> self(this);
    auto work = [placed, shade, pixels] { return blurredScene(placed, shade, pixels); };
    const QImage material = co_await QtConcurrent::run(work);
    if (!self || generation != m_blurGeneration)
        co_return;
    m_material = material;
    Q_EMIT changed();
}

void ViewBackdrop::paint(QPainter &painter) const
{
    const QRectF frame(QPointF(0, 0), QSizeF(m_size));
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // The picture that gives way stays whole under the one that fades in over it.
    const qreal progress = isFading() ? m_fade.currentValue().toReal() : 1.0;
    if (m_previous && progress < 1)
        painter.drawImage(frame, m_previous->image);
    else
        painter.fillRect(frame, nightNavy());
    if (m_current) {
        painter.setOpacity(progress);
        painter.drawImage(frame, m_current->image);
    } else if (m_previous && progress < 1) {
        painter.setOpacity(progress);
        painter.fillRect(frame, nightNavy());
    }
    painter.restore();
    // Until the shade of the strength and size of now is drawn, the one before stands in for it.
    if (m_shadeImage.isNull())
        m_shade.paint(painter, frame);
    else
        painter.drawImage(frame, m_shadeImage);
}

QCoro::Task<> ViewBackdrop::drawShade(quint64 generation, ArtShade shade, QSize pixels, qreal ratio)
{
    if (pixels.isEmpty())
        co_return;
    const QPointer<ViewBackdrop> self(this);
    auto work = [shade, pixels, ratio] {
        QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(ratio);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        // The painter works in device-independent units on an image carrying the ratio, so the
        // shade covers the whole buffer at full resolution.
        shade.paint(painter, QRectF(QPointF(0, 0), QSizeF(pixels) / ratio));
        return image;
    };
    const QImage drawn = co_await QtConcurrent::run(work);
    if (!self || generation != m_shadeGeneration)
        co_return;
    m_shadeImage = drawn;
    Q_EMIT changed();
}

void ViewBackdrop::paintMaterial(QPainter &painter, const QWidget *on, const QPainterPath &shape, Scheme scheme, qreal opacity) const
{
    // The origin of `on` in the view's coordinates, which is where the shape sits on the
    // view-sized scene.
    const QPointF origin = on->mapTo(m_view, QPoint(0, 0));
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setOpacity(painter.opacity() * opacity);
    painter.setPen(Qt::NoPen);
    if (!m_material.isNull()) {
        QBrush scene(m_material);
        // The brush maps a material pixel (x, y) to (x·s − origin), where s brings the reduced
        // image back up to the view's size (about 8 here). The part of the scene lying under `on`
        // then lines up with the shape.
        scene.setTransform(QTransform::fromTranslate(-origin.x(), -origin.y())
                               .scale(qreal(m_size.width()) / m_material.width(), qreal(m_size.height()) / m_material.height()));
        painter.fillPath(shape, scene);
    }
    // The tint is drawn even before the material is ready, so a shape never shows the scene behind
    // it untinted.
    painter.fillPath(shape, tint(scheme));
    painter.restore();
}
