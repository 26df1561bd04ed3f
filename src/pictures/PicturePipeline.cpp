// The model's picture operations: choosing, loading, focusing, measuring and styling the picture
// shown, fetching the next one ahead, and the user's position and artist choices.
#include "model/WeatherModel.h"

#include "pictures/ArtStyle.h"
#include "pictures/FaceFocus.h"
#include "pictures/FocusOverrides.h"
#include "pictures/ImageCache.h"
#include "pictures/ImageLuminance.h"
#include "pictures/PictureChoice.h"

#include <QCoroFuture>
#include <QPointer>
#include <QStringList>
#include <QtConcurrentRun>

namespace {

// Stored artist lists: ids sorted as text, joined with ",".
QString joinedSorted(const QSet<QString> &ids)
{
    QStringList list(ids.cbegin(), ids.cend());
    list.sort();
    return list.join(u',');
}

} // namespace

void WeatherModel::refreshPicture()
{
    const std::optional<Painting> chosen = choosePicture(0);
    if (!chosen)
        return;
    if (m_painting == chosen && !m_image.isNull())
        return;
    if (m_painting != chosen) {
        setPainting(chosen);
        // A styling still under way belongs to the previous picture: it must not be shown as this one.
        ++m_styleGeneration;
    }
    loadPicture(*chosen);
}

bool WeatherModel::isCurrentLoad(const Painting &painting, quint64 generation) const
{
    return m_painting == painting && generation == m_loadGeneration;
}

QCoro::Task<> WeatherModel::loadPicture(Painting painting)
{
    const quint64 generation = ++m_loadGeneration;
    const QPointer<WeatherModel> self(this);
    const QImage image = co_await loadImage(painting);
    if (!self || !isCurrentLoad(painting, generation))
        co_return;

    const std::optional<QPointF> saved = focusOverride(painting.id);
    setFocusIsCustom(saved.has_value());
    setZoom(zoomOverride(painting.id));
    QPointF focus = saved.value_or(QPointF(0.5, 0.5));
    if (!saved && !image.isNull()) {
        const QPointF found = co_await focusPoint(image, painting.id);
        // A point found after the model moved on would misplace the newer picture.
        if (!self || !isCurrentLoad(painting, generation))
            co_return;
        focus = found;
    }
    setFocusPoint(focus);

    setImage(image);
    if (!image.isNull())
        setBrightness(imageLuminance(image));
    restyle();
}

ArtStyle WeatherModel::effectiveStyle() const
{
    return artStyleFromRaw(styleRaw()).value_or(ArtStyle::vivid);
}

void WeatherModel::restyle()
{
    if (m_image.isNull())
        return;
    styleInBackground(m_image, effectiveStyle(), ++m_styleGeneration);
}

QCoro::Task<> WeatherModel::styleInBackground(QImage image, ArtStyle style, quint64 generation)
{
    const QPointer<WeatherModel> self(this);
    auto work = [image, style] { return applyStyle(image, style); };
    const QImage styled = co_await QtConcurrent::run(work);
    // Stylings can finish out of order; an older one would undo the newer style or picture.
    if (self && generation == m_styleGeneration)
        applyStyled(styled);
}

void WeatherModel::applyStyled(const QImage &styled)
{
    setStyled(styled);
    if (m_painting)
        setShown(Shown{m_painting->id, styled, m_focus, m_zoom, *m_painting});
    prefetchNext();
    const std::optional<qint64> id = m_painting ? std::optional(m_painting->id) : std::nullopt;
    if ((autoWallpaper() || wallpaperActive()) && id != lastWallpaperID)
        setWallpaper();
}

QCoro::Task<> WeatherModel::prefetchNext()
{
    const std::optional<Painting> next = choosePicture(1);
    if (!next)
        co_return;
    // Loading is enough: the image cache keeps it for the next step.
    const QImage ignored = co_await loadImage(*next);
}

void WeatherModel::setPictureKind(int kind)
{
    store(QStringLiteral("pictureKind"), kind);
    setOffset(0);
    refreshPicture();
}

void WeatherModel::setMyArtists(const QStringList &ids, bool add)
{
    QSet<QString> chosen = myArtistSet();
    for (const QString &id : ids) {
        if (add)
            chosen.insert(id);
        else
            chosen.remove(id);
    }
    artistPreview.reset();
    setMyArtistsRaw(joinedSorted(chosen));
    refreshPicture();
}

void WeatherModel::toggleFavorite(const QString &id)
{
    QSet<QString> favorites = favoriteArtistSet();
    if (!favorites.remove(id))
        favorites.insert(id);
    setFavoriteArtistsRaw(joinedSorted(favorites));
}

void WeatherModel::toggleMyArtist(const QString &id)
{
    QSet<QString> chosen = myArtistSet();
    if (!chosen.remove(id))
        chosen.insert(id);
    ++artistTurn;
    // Every toggle previews another work of that artist, added or removed.
    artistPreview = pickFromArtists({id}, std::nullopt, artistTurn, 2);
    setMyArtistsRaw(joinedSorted(chosen));
    refreshPicture();
}

void WeatherModel::setFocus(std::optional<double> x, std::optional<double> y, std::optional<double> zoom)
{
    if (!m_painting)
        return;
    setFocusPoint({x.value_or(m_focus.x()), y.value_or(m_focus.y())});
    if (zoom)
        setZoom(*zoom);
    saveFocusOverride(m_painting->id, m_focus, m_zoom);
    setFocusIsCustom(true);
}

void WeatherModel::resetFocus()
{
    if (!m_painting)
        return;
    removeFocusOverride(m_painting->id);
    setFocusIsCustom(false);
    setZoom(1.0);
    detectFocusAgain(*m_painting, m_image);
    // The wallpaper takes its focus from the detected points, so it need not wait for the search.
    if (wallpaperActive())
        setWallpaper();
}

QCoro::Task<> WeatherModel::detectFocusAgain(Painting painting, QImage image)
{
    if (image.isNull()) {
        setFocusPoint({0.5, 0.5});
        co_return;
    }
    const QPointer<WeatherModel> self(this);
    const QPointF found = co_await focusPoint(image, painting.id);
    // A point found for a picture no longer shown would misplace the current one.
    if (self && m_painting == painting)
        setFocusPoint(found);
}

