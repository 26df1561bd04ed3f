#include "WeatherModel.h"

#include "common/Text.h"
#include "pictures/FaceFocus.h"
#include "pictures/PictureChoice.h"
#include "pictures/ReleaseOnWorker.h"
#include "platform/Clock.h"
#include "platform/Geocoder.h"
#include "platform/LocationSource.h"
#include "platform/NotificationCenter.h"
#include "platform/Platform.h"
#include "platform/Screens.h"
#include "weather/RainOutlook.h"
#include "weather/WeatherService.h"

#include <QPointer>
#include <QStringList>
#include <QTimer>

#include <chrono>
#include <utility>

const QString WeatherModel::findingYouStatus = QStringLiteral("Finding you…");
const QString WeatherModel::loadFailedStatus = QStringLiteral("Couldn't load the weather. Trying again soon.");
const QString WeatherModel::locationOffStatus = QStringLiteral(
    "Turn on location services for Pelmora in this computer's privacy settings, or type your city in Pelmora's Settings.");

namespace {

constexpr std::chrono::seconds refreshInterval{600};

// A failed fetch is simply no value: the client has made its own attempts.
template<typename T>
QCoro::Task<std::optional<T>> orNothing(QCoro::Task<T> task)
{
    try {
        co_return co_await std::move(task);
    } catch (const std::exception &) {
        co_return std::nullopt;
    }
}

} // namespace

WeatherModel &WeatherModel::shared()
{
    // Lives as long as the process.
    static WeatherModel *model = new WeatherModel(StoredSettings::shared());
    return *model;
}

WeatherModel::WeatherModel(StoredSettings &settings, QObject *parent)
    : QObject(parent)
    , m_settings(settings)
    , m_focusOverrides(settings.record(Keys::focusOverrides))
    , m_pipeline(m_focusOverrides)
    , m_wallpaper(m_pipeline, settings.record(Keys::originalWallpapers),
                  [this](qint64 offset) { return choosePicture(offset); })
    , m_status(findingYouStatus)
{
    connect(&m_wallpaper, &WallpaperController::noteChanged, this, &WeatherModel::wallpaperNoteChanged);
    connect(&m_wallpaper, &WallpaperController::wallpaperSet, this, &WeatherModel::wallpaperWasSet);
    LocationSource &location = Platform::location();
    connect(&location, &LocationSource::located, this, &WeatherModel::handleLocationUpdate);
    connect(&location, &LocationSource::failed, this, [this] { handleLocationFailure(); });
    resetOffsetOnNewDay();
    // After the reset: a model that has just been made has no picture to bring in line.
    connect(&m_settings, &StoredSettings::changed, this, &WeatherModel::settingWritten);
    m_lightLook = isLightLook();
}

void WeatherModel::resetOffsetOnNewDay()
{
    // The offset belongs to one UTC day; the test runs once per launch.
    const QString today = Platform::clock().now().toUTC().date().toString(Qt::ISODate);
    if (today != m_settings.value(Keys::offsetDay)) {
        m_settings.setValue(Keys::paintingOffset, 0);
        m_settings.setValue(Keys::offsetDay, today);
    }
}

namespace {

// The settings the choice of the picture depends on.
const QSet<QString> &pictureKeys()
{
    static const QSet<QString> keys{Keys::paintingOffset.name, Keys::hourlyPainting.name, Keys::usePhotos.name,
                                    Keys::photoFolder.name,    Keys::useMyArtists.name,   Keys::myArtists.name,
                                    Keys::matchWeather.name,   Keys::pictureKind.name};
    return keys;
}

} // namespace

void WeatherModel::settingWritten(const QString &key)
{
    // Another kind of picture starts again from the picture of the day.
    if (key == Keys::pictureKind.name)
        m_settings.setValue(Keys::paintingOffset, 0);
    if (pictureKeys().contains(key)) {
        m_refreshPending = true;
        followUpLater();
    } else if (key == Keys::artStyle.name) {
        m_restylePending = true;
        followUpLater();
    } else if (key == Keys::textLook.name) {
        announceLightLook();
    } else if (key == Keys::autoWallpaper.name) {
        if (m_settings.value(Keys::autoWallpaper))
            setWallpaper();
    } else if (key == Keys::rainAlerts.name) {
        // Turning alerts on asks for permission to post them; the answer is not awaited.
        if (m_settings.value(Keys::rainAlerts))
            Platform::notificationCenter().requestAuthorization();
    }
}

// Settings come in groups (a choice of folder writes two): the picture follows them once.
void WeatherModel::followUpLater()
{
    if (m_followUpQueued)
        return;
    m_followUpQueued = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_followUpQueued = false;
            if (m_refreshPending)
                refreshPicture();
            if (m_restylePending)
                restyle();
        },
        Qt::QueuedConnection);
}

bool WeatherModel::demoPlacePresent() const
{
    return m_settings.contains(Keys::demoPlace.name);
}

void WeatherModel::start()
{
    if (m_timer)
        return;
    Platform::location().requestPermission();
    Platform::location().requestLocation();
    m_timer = new QTimer(this);
    m_timer->setInterval(refreshInterval);
    connect(m_timer, &QTimer::timeout, this, [this] { timerFired(); });
    m_timer->start();
}

QCoro::Task<> WeatherModel::timerFired()
{
    if (demoPlacePresent())
        co_await refresh();
    else
        Platform::location().requestLocation();
}

void WeatherModel::handleLocationUpdate(Coordinate coordinate)
{
    if (demoPlacePresent())
        return;
    applyLocation(coordinate);
}

QCoro::Task<> WeatherModel::applyLocation(Coordinate coordinate)
{
    m_location = coordinate;
    if (m_place.isEmpty()) {
        const QPointer<WeatherModel> self(this);
        const QList<Placemark> placemarks = co_await Platform::geocoder().reverseGeocode(coordinate);
        if (!self)
            co_return;
        if (!placemarks.isEmpty()) {
            const Placemark &first = placemarks.first();
            setPlace(!first.locality.isEmpty() ? first.locality : first.name);
        }
    }
    co_await refresh();
}

QCoro::Task<> WeatherModel::handleLocationFailure()
{
    if (m_location)
        co_return;
    const QPointer<WeatherModel> self(this);
    const bool found = co_await useManualCity();
    if (self && !found) {
        setStatus(locationOffStatus);
        refreshPicture();
    }
}

QCoro::Task<bool> WeatherModel::useManualCity()
{
    const QString text = trimmedSpacesAndTabs(m_settings.value(Keys::manualCity));
    if (text.isEmpty())
        co_return false;
    const QPointer<WeatherModel> self(this);
    const QList<Placemark> placemarks = co_await Platform::geocoder().geocode(text);
    if (!self || placemarks.isEmpty() || !placemarks.first().location)
        co_return false;
    const Placemark &first = placemarks.first();
    m_location = first.location;
    setPlace(!first.locality.isEmpty() ? first.locality : text);
    co_await refresh();
    co_return true;
}

QCoro::Task<> WeatherModel::refresh()
{
    if (!m_location)
        co_return;
    const auto [latitude, longitude] = *m_location;
    // Both requests are under way before either is awaited.
    auto forecast = orNothing(WeatherService::fetchForecast(latitude, longitude));
    auto minutely = orNothing(WeatherService::fetchMinutely(latitude, longitude));

    // The answers may outlive a model made for a while (tests make many).
    const QPointer<WeatherModel> self(this);
    const std::optional<Overview> overview = co_await std::move(forecast);
    if (!self)
        co_return;
    setOverview(overview);
    const std::optional<QList<ForecastSlot>> newSlots = co_await std::move(minutely);
    if (!self)
        co_return;
    setSlots(newSlots.value_or(QList<ForecastSlot>{}));
    setStatus(m_overview ? QString() : loadFailedStatus);
    refreshPicture();
    checkRainAlert(m_slots);
}

void WeatherModel::checkRainAlert(const QList<ForecastSlot> &newSlots)
{
    if (!m_settings.value(Keys::rainAlerts))
        return;
    const std::optional<int> minutes = RainOutlook::alertMinutes(newSlots);
    if (!minutes)
        return;
    // A clock set back behind the last alert holds alerts back until it has passed it again.
    auto secondsNow = [] { return double(Platform::clock().now().toMSecsSinceEpoch()) / 1000; };
    if (secondsNow() - m_settings.value(Keys::lastRainAlert) <= RainOutlook::alertSpacingSeconds)
        return;
    m_settings.setValue(Keys::lastRainAlert, secondsNow());
    Platform::notificationCenter().add(RainOutlook::alert(*minutes, m_place, m_settings.value(Keys::lastRainAlert)));
}

QString WeatherModel::rainSummary() const
{
    return RainOutlook::summary(m_slots);
}

bool WeatherModel::isLightLook() const
{
    const QString look = m_settings.value(Keys::textLook);
    if (look == u"light")
        return true;
    if (look == u"auto")
        return m_brightness > 0.78;
    return false;
}

void WeatherModel::announceLightLook()
{
    const bool light = isLightLook();
    if (light == m_lightLook)
        return;
    m_lightLook = light;
    Q_EMIT lightLookChanged();
}

QSet<QString> WeatherModel::artistSet(const QString &stored)
{
    QSet<QString> set;
    for (const QString &piece : stored.split(u',', Qt::SkipEmptyParts))
        set.insert(piece);
    return set;
}

namespace {

// Published properties announce only real changes.
template<typename T>
bool assign(T &member, const T &value)
{
    if (member == value)
        return false;
    member = value;
    return true;
}

} // namespace

void WeatherModel::setPlace(const QString &place) { if (assign(m_place, place)) Q_EMIT placeChanged(); }
void WeatherModel::setOverview(const std::optional<Overview> &overview) { if (assign(m_overview, overview)) Q_EMIT overviewChanged(); }
void WeatherModel::setSlots(const QList<ForecastSlot> &slots) { if (assign(m_slots, slots)) Q_EMIT slotsChanged(); }
void WeatherModel::setPainting(const std::optional<Painting> &painting) { if (assign(m_painting, painting)) Q_EMIT paintingChanged(); }
void WeatherModel::setFocusPoint(QPointF focus) { if (assign(m_focus, focus)) Q_EMIT focusChanged(); }
void WeatherModel::setStatus(const QString &status) { if (assign(m_status, status)) Q_EMIT statusChanged(); }

void WeatherModel::setBrightness(double brightness)
{
    if (!assign(m_brightness, brightness))
        return;
    Q_EMIT brightnessChanged();
    announceLightLook();
}

void WeatherModel::setZoom(double zoom) { if (assign(m_zoom, zoom)) Q_EMIT zoomChanged(); }
void WeatherModel::setFocusIsCustom(bool custom) { if (assign(m_focusIsCustom, custom)) Q_EMIT focusIsCustomChanged(); }

// Images would compare pixel by pixel: every new image is announced. A picture given way to is let
// go on a worker, since freeing its pages is a stall of its own.
void WeatherModel::setImage(const QImage &image)
{
    releaseOnWorker(std::exchange(m_image, image));
    m_imagePainting = m_painting;
    m_imageReduced = false;
    Q_EMIT imageChanged();
}

void WeatherModel::setStyled(const QImage &styled)
{
    releaseOnWorker(std::exchange(m_styled, styled));
    Q_EMIT styledChanged();
}

void WeatherModel::setShown(const std::optional<Shown> &shown)
{
    releaseOnWorker(std::exchange(m_shown, shown));
    Q_EMIT shownChanged();
}

ArtShade WeatherModel::shade(bool textBands) const
{
    ArtShade shade;
    shade.textBands = textBands;
    shade.light = isLightLook();
    shade.overall = m_settings.value(Keys::shadeOverall);
    shade.edges = m_settings.value(Keys::shadeEdges);
    shade.text = m_settings.value(Keys::shadeText);
    return shade;
}

std::optional<WeatherMatch::Now> WeatherModel::weatherNow() const
{
    if (!m_overview)
        return std::nullopt;
    return WeatherMatch::describe(*m_overview, m_slots, m_location, Platform::clock().now());
}

qint64 WeatherModel::pictureIndex() const
{
    qint64 index = m_settings.value(Keys::paintingOffset);
    if (m_settings.value(Keys::hourlyPainting))
        index += Platform::clock().now().toLocalTime().time().hour();
    return index;
}

std::optional<Painting> WeatherModel::choosePicture(qint64 offset) const
{
    ChoiceInputs inputs;
    inputs.step = offset;
    inputs.index = offset + pictureIndex();
    inputs.artistPreview = m_artistPreview;
    const QString folder = m_settings.value(Keys::photoFolder);
    inputs.usePhotos = m_settings.value(Keys::usePhotos);
    if (inputs.usePhotos && !folder.isEmpty())
        inputs.photos = m_photos.photos(folder);
    inputs.unreadablePhotos = m_unreadablePhotos;
    inputs.useMyArtists = m_settings.value(Keys::useMyArtists);
    if (inputs.useMyArtists)
        inputs.myArtists = myArtistSet();
    inputs.matchWeather = m_settings.value(Keys::matchWeather);
    if (inputs.matchWeather)
        inputs.now = weatherNow();
    inputs.kind = m_settings.value(Keys::pictureKind);
    return choose(inputs);
}

// The picture: choosing, loading, placing and styling the picture shown, and the user's position
// and artist choices.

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
    m_refreshPending = false;
    // The photo folder is listed on a worker: the choice waits for the listing of its latest change.
    const QString folder = m_settings.value(Keys::photoFolder);
    if (m_settings.value(Keys::usePhotos) && !folder.isEmpty() && !m_photos.isCurrent(folder)) {
        refreshPictureOnceListed(folder);
        return;
    }
    loadChosenPicture();
}

QCoro::Task<> WeatherModel::refreshPictureOnceListed(QString folder)
{
    const QPointer<WeatherModel> self(this);
    co_await m_photos.list(folder);
    // A folder chosen meanwhile is listed for a refresh of its own.
    if (self && m_settings.value(Keys::photoFolder) == folder)
        loadChosenPicture();
}

void WeatherModel::loadChosenPicture()
{
    const std::optional<Painting> chosen = choosePicture(0);
    if (!chosen)
        return;
    if (m_painting == chosen && !m_image.isNull())
        return;
    setPainting(chosen);
    loadPicture(*chosen);
}

QCoro::Task<> WeatherModel::loadPicture(Painting painting)
{
    const QPointer<WeatherModel> self(this);
    const std::optional<PicturePipeline::Loaded> loaded = co_await m_pipeline.load(painting);
    // A newer load answers for itself; a picture no longer chosen is dropped.
    if (!self || !loaded || m_painting != painting)
        co_return;
    // A photo of the user's that cannot be read gives way to the next one.
    if (loaded->image.isNull() && painting.url.isLocalFile()) {
        m_unreadablePhotos.insert(painting.id);
        refreshPicture();
        co_return;
    }
    setFocusIsCustom(loaded->focusIsCustom);
    setZoom(loaded->zoom);
    setFocusPoint(loaded->focus);
    setImage(loaded->image);
    if (loaded->brightness)
        setBrightness(*loaded->brightness);
    restyle();
}

bool WeatherModel::imageIsOfChosenPainting() const
{
    return m_painting && m_imagePainting == m_painting;
}

void WeatherModel::restyle()
{
    m_restylePending = false;
    if (m_image.isNull() || !imageIsOfChosenPainting())
        return;
    if (m_imageReduced)
        restyleReloaded(*m_painting);
    else
        styleInBackground(*m_painting, m_image, m_settings.artStyle());
}

QCoro::Task<> WeatherModel::restyleReloaded(Painting painting)
{
    const QPointer<WeatherModel> self(this);
    const QImage image = co_await m_pipeline.reload(painting);
    // A picture that can no longer be read keeps the style it shows: the reduced copy would put a
    // blurred picture on the desktop. The style is read now, so the latest choice counts.
    if (self && !image.isNull() && m_painting == painting)
        styleInBackground(painting, image, m_settings.artStyle());
}

void WeatherModel::resetLook()
{
    // None for the edges and the text too, whose first amounts are not 0.
    m_settings.setValue(Keys::shadeOverall, 0.0);
    m_settings.setValue(Keys::shadeEdges, 0.0);
    m_settings.setValue(Keys::shadeText, 0.0);
    m_settings.setValue(Keys::layerOpacity, 1.0);
    if (m_settings.artStyle() != ArtStyle::original)
        m_settings.setArtStyle(ArtStyle::original);
}

QCoro::Task<> WeatherModel::styleInBackground(Painting painting, QImage image, ArtStyle style)
{
    const QPointer<WeatherModel> self(this);
    const std::optional<PicturePipeline::Styled> styled = co_await m_pipeline.style(painting, image, style);
    // A styling of a picture no longer chosen must not be shown as the chosen one.
    if (self && styled && m_painting == styled->painting)
        applyStyled(*styled);
}

void WeatherModel::applyStyled(const PicturePipeline::Styled &result)
{
    const Painting &painting = result.painting;
    const QImage &styled = result.image;
    // The full picture is not kept beside its styled copy: the panel's small views make do with a
    // reduced one, and a new style or face search reads it again. Not announced: it is the same
    // picture.
    if (!result.reducedSource.isNull() && imageIsOfChosenPainting()) {
        releaseOnWorker(std::exchange(m_image, result.reducedSource));
        m_imageReduced = true;
    }
    setStyled(styled);
    setShown(Shown{painting.id, styled, m_focus, m_zoom, painting});
    if (const std::optional<Painting> next = choosePicture(1))
        m_pipeline.prefetch(*next);
    const bool onDesktop = m_settings.value(Keys::autoWallpaper) || m_settings.value(Keys::wallpaperActive)
                           || m_wallpaperAwaitsPicture;
    if (onDesktop && std::optional(painting.id) != m_lastWallpaperID)
        setWallpaper();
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
    m_artistPreview.reset();
    m_settings.setValue(Keys::myArtists, joinedSorted(chosen));
    // At once, not at the end of the turn: the picker shows what a click chose.
    refreshPicture();
}

void WeatherModel::toggleFavorite(const QString &id)
{
    QSet<QString> favorites = favoriteArtistSet();
    if (!favorites.remove(id))
        favorites.insert(id);
    m_settings.setValue(Keys::favoriteArtists, joinedSorted(favorites));
}

void WeatherModel::toggleMyArtist(const QString &id)
{
    QSet<QString> chosen = myArtistSet();
    if (!chosen.remove(id))
        chosen.insert(id);
    ++m_artistTurn;
    // Every toggle previews another work of that artist, added or removed.
    m_artistPreview = pickFromArtists({id}, std::nullopt, m_artistTurn, 2);
    m_settings.setValue(Keys::myArtists, joinedSorted(chosen));
    // At once, not at the end of the turn: the picker shows what a click chose.
    refreshPicture();
}

void WeatherModel::clearArtistPreview()
{
    m_artistPreview.reset();
    refreshPicture();
}

void WeatherModel::setFocus(std::optional<double> x, std::optional<double> y, std::optional<double> zoom)
{
    if (!m_painting)
        return;
    setFocusPoint({x.value_or(m_focus.x()), y.value_or(m_focus.y())});
    if (zoom)
        setZoom(*zoom);
    m_focusOverrides.save(m_painting->id, m_focus, m_zoom);
    setFocusIsCustom(true);
}

void WeatherModel::resetFocus()
{
    if (!m_painting)
        return;
    m_focusOverrides.remove(m_painting->id);
    setFocusIsCustom(false);
    setZoom(1.0);
    // Only the chosen picture's own image is examined: while it still loads, the image held is the
    // previous picture's, and the load finds the focus on the new one when it arrives.
    detectFocusAgain(*m_painting, imageIsOfChosenPainting() ? m_image : QImage(), m_imageReduced);
    // The wallpaper takes its focus from the detected points, so it need not wait for the search.
    if (m_settings.value(Keys::wallpaperActive))
        setWallpaper();
}

QCoro::Task<> WeatherModel::detectFocusAgain(Painting painting, QImage image, bool reduced)
{
    if (image.isNull()) {
        setFocusPoint({0.5, 0.5});
        co_return;
    }
    const QPointer<WeatherModel> self(this);
    // Searched on the full picture where it can still be read, as the load searched it.
    if (reduced) {
        const QImage full = co_await m_pipeline.reload(painting);
        if (!self)
            co_return;
        if (!full.isNull())
            image = full;
    }
    const QPointF found = co_await focusPoint(image, painting.id);
    // A point found for a picture no longer shown would misplace the current one.
    if (self && m_painting == painting)
        setFocusPoint(found);
}

// The wallpaper: putting the picture shown on the desktop, one picture per display, and turning it
// off.

void WeatherModel::setWallpaper()
{
    // The picture shown, under its own id: while a new one loads, that is still the previous one.
    m_wallpaperAwaitsPicture = !m_shown;
    if (!m_shown)
        return;
    const WallpaperItem item{m_shown->image, m_shown->painting};
    if (m_settings.value(Keys::perDisplay) && Platform::screens().list().size() > 1)
        m_wallpaper.setPerDisplay(item, m_settings.artStyle(), shade(true));
    else
        m_wallpaper.setOnEveryScreen(item, shade(true));
}

void WeatherModel::wallpaperWasSet(qint64 pictureId)
{
    m_settings.setValue(Keys::wallpaperActive, true);
    Q_EMIT wallpaperSet();
    m_lastWallpaperID = pictureId;
}

QCoro::Task<> WeatherModel::turnWallpaperOff()
{
    m_wallpaperAwaitsPicture = false;
    m_settings.setValue(Keys::autoWallpaper, false);
    m_settings.setValue(Keys::wallpaperActive, false);
    m_lastWallpaperID.reset();
    m_settings.setViewMode(m_settings.viewModeUnderWallpaper());
    Q_EMIT wallpaperTurnedOff();
    co_await m_wallpaper.restore();
}

