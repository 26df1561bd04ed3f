#include "PicturePipeline.h"

#include "pictures/FaceFocus.h"
#include "pictures/FocusOverrides.h"
#include "pictures/ImageCache.h"
#include "pictures/ImageLuminance.h"
#include "pictures/InFlight.h"
#include "pictures/MapLargeBlocks.h"
#include "pictures/ReleaseOnWorker.h"

#include <QCoroFuture>
#include <QPointer>
#include <QtConcurrentRun>

namespace {

// Enough for the panel's thumbnail and its blurred backdrop.
constexpr int reducedSide = 1024;

} // namespace

PicturePipeline::PicturePipeline(const FocusOverrides &overrides, QObject *parent)
    : QObject(parent)
    , m_overrides(overrides)
{
    // Each picture decoded, styled and dropped is some 27 MB: its pages go back when it goes.
    mapLargeBlocksOnTheirOwn();
}

QCoro::Task<std::optional<PicturePipeline::Loaded>> PicturePipeline::load(Painting painting)
{
    const quint64 generation = ++m_loadGeneration;
    const QPointer<PicturePipeline> self(this);
    const InFlight working(this, m_loading);
    auto isNewest = [self, generation] { return self && generation == self->m_loadGeneration; };

    Loaded loaded;
    loaded.painting = painting;
    if (std::optional<QFuture<QImage>> ahead = takeAhead(painting))
        loaded.image = co_await *ahead;
    else
        loaded.image = co_await loadImage(painting);
    if (!isNewest())
        co_return std::nullopt;
    const bool placed = co_await place(loaded, isNewest);
    if (!placed)
        co_return std::nullopt;
    if (!loaded.image.isNull()) {
        // Measured on a worker: it reads every pixel of the full-size picture.
        auto measure = [image = loaded.image] { return imageLuminance(image); };
        loaded.brightness = co_await QtConcurrent::run(measure);
        if (!isNewest())
            co_return std::nullopt;
    }
    co_return loaded;
}

QCoro::Task<bool> PicturePipeline::place(Loaded &loaded, std::function<bool()> wanted) const
{
    // The saved position is read once the image is here, so that one forgotten meanwhile counts.
    const std::optional<QPointF> saved = m_overrides.focus(loaded.painting.id);
    loaded.focusIsCustom = saved.has_value();
    loaded.zoom = m_overrides.zoom(loaded.painting.id);
    if (saved) {
        loaded.focus = *saved;
    } else if (!loaded.image.isNull()) {
        // Found once and kept: the wallpaper places the picture by it too.
        loaded.focus = co_await focusPoint(loaded.image, loaded.painting.id);
        if (!wanted())
            co_return false;
    }
    co_return true;
}

QCoro::Task<std::optional<QImage>> PicturePipeline::loadStyled(Painting painting, ArtStyle style,
                                                                std::function<bool()> wanted) const
{
    Loaded loaded;
    loaded.painting = painting;
    loaded.image = co_await loadImage(painting);
    if (loaded.image.isNull() || !wanted())
        co_return std::nullopt;
    const bool placed = co_await place(loaded, wanted);
    if (!placed)
        co_return std::nullopt;
    // The loaded picture dies with the styling, on its worker.
    auto work = [image = std::move(loaded.image), style] { return applyStyle(image, style); };
    QImage styled = co_await QtConcurrent::run(std::move(work));
    co_return styled;
}

QCoro::Task<std::optional<PicturePipeline::Styled>> PicturePipeline::style(Painting painting, QImage image, ArtStyle style)
{
    const quint64 generation = ++m_styleGeneration;
    const QPointer<PicturePipeline> self(this);
    const InFlight working(this, m_styling);
    auto work = [image, style] {
        Styled result;
        result.image = applyStyle(image, style);
        const bool shared = result.image.cacheKey() == image.cacheKey();
        if (!shared && std::max(image.width(), image.height()) > reducedSide)
            result.reducedSource = image.scaled(reducedSide, reducedSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        return result;
    };
    // Awaited apart from the braces: GCC 12 mishandles a co_await inside a braced initialiser.
    Styled styled = co_await QtConcurrent::run(work);
    // Stylings can finish out of order; an older one would undo the newer style or picture.
    if (!self || generation != m_styleGeneration)
        co_return std::nullopt;
    styled.painting = painting;
    co_return styled;
}

QCoro::Task<QImage> PicturePipeline::reload(Painting painting)
{
    const InFlight working(this, m_loading);
    const QImage image = co_await loadImage(painting);
    co_return image;
}

QCoro::Task<> PicturePipeline::prefetch(Painting painting)
{
    const InFlight working(this, m_loading);
    if (m_ahead && m_ahead->painting == painting)
        co_return;
    // What was read ahead for another choice goes: one photo at most waits in memory.
    takeAhead(painting);
    if (!painting.isPhoto) {
        // In the image cache is enough: it is decoded at its turn.
        co_await cacheImage(painting);
        co_return;
    }
    // A photo has no cache and reading one takes a while: it is decoded now and kept.
    QFuture<QImage> reading = readPhoto(painting.url);
    m_ahead = Ahead{painting, reading};
    co_await reading;
}

std::optional<QFuture<QImage>> PicturePipeline::takeAhead(const Painting &painting)
{
    std::optional<Ahead> ahead = std::exchange(m_ahead, std::nullopt);
    if (!ahead)
        return std::nullopt;
    if (ahead->painting == painting)
        return ahead->image;
    // Its pixels may be the last reference: let go where freeing them stalls nothing.
    releaseOnWorker(std::move(ahead->image));
    return std::nullopt;
}
