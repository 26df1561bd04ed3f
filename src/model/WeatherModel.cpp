#include "WeatherModel.h"

#include "common/Text.h"
#include "pictures/PictureChoice.h"
#include "platform/Clock.h"
#include "platform/Geocoder.h"
#include "platform/LocationSource.h"
#include "platform/NotificationCenter.h"
#include "platform/Platform.h"
#include "platform/SettingsStore.h"
#include "weather/RainOutlook.h"
#include "weather/WeatherService.h"

#include <QPointer>
#include <QTimer>

#include <chrono>

const QString WeatherModel::findingYouStatus = QStringLiteral("Finding you…");
const QString WeatherModel::loadFailedStatus = QStringLiteral("Couldn't load the weather. Trying again soon.");
const QString WeatherModel::locationOffStatus = QStringLiteral(
    "Turn on location services for Pelmora in this computer's privacy settings, or type your city in Pelmora's Settings.");

namespace {

constexpr std::chrono::seconds refreshInterval{600};
const QString demoPlaceKey = QStringLiteral("demoPlace");

SettingsStore &settings()
{
    return Platform::settings();
}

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
    static WeatherModel *model = new WeatherModel;
    return *model;
}

WeatherModel::WeatherModel(QObject *parent)
    : QObject(parent)
    , m_status(findingYouStatus)
{
    LocationSource &location = Platform::location();
    connect(&location, &LocationSource::located, this, &WeatherModel::handleLocationUpdate);
    connect(&location, &LocationSource::failed, this, [this] { handleLocationFailure(); });
    resetOffsetOnNewDay();
}

void WeatherModel::resetOffsetOnNewDay()
{
    // The offset belongs to one UTC day; the test runs once per launch.
    const QString today = Platform::clock().now().toUTC().date().toString(Qt::ISODate);
    if (today != offsetDay()) {
        setOffset(0);
        setOffsetDay(today);
    }
}

bool WeatherModel::demoPlacePresent() const
{
    return settings().contains(demoPlaceKey);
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
    const QString text = trimmedSpacesAndTabs(manualCity());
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
    if (!rainAlerts())
        return;
    const std::optional<int> minutes = RainOutlook::alertMinutes(newSlots);
    if (!minutes)
        return;
    // A clock set back behind the last alert holds alerts back until it has passed it again.
    auto secondsNow = [] { return double(Platform::clock().now().toMSecsSinceEpoch()) / 1000; };
    if (secondsNow() - lastRainAlert() <= RainOutlook::alertSpacingSeconds)
        return;
    setLastRainAlert(secondsNow());
    Platform::notificationCenter().add(RainOutlook::alert(*minutes, m_place, lastRainAlert()));
}

QString WeatherModel::rainSummary() const
{
    return RainOutlook::summary(m_slots);
}

bool WeatherModel::isLightLook() const
{
    const QString look = textLook();
    if (look == u"light")
        return true;
    if (look == u"auto")
        return m_brightness > 0.78;
    return false;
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
void WeatherModel::setBrightness(double brightness) { if (assign(m_brightness, brightness)) Q_EMIT brightnessChanged(); }
void WeatherModel::setZoom(double zoom) { if (assign(m_zoom, zoom)) Q_EMIT zoomChanged(); }
void WeatherModel::setFocusIsCustom(bool custom) { if (assign(m_focusIsCustom, custom)) Q_EMIT focusIsCustomChanged(); }
void WeatherModel::setStatus(const QString &status) { if (assign(m_status, status)) Q_EMIT statusChanged(); }
void WeatherModel::setWallpaperNote(const std::optional<QString> &note) { if (assign(m_wallpaperNote, note)) Q_EMIT wallpaperNoteChanged(); }

// Images would compare pixel by pixel: every new image is announced.
void WeatherModel::setImage(const QImage &image)
{
    m_image = image;
    Q_EMIT imageChanged();
}

void WeatherModel::setStyled(const QImage &styled)
{
    m_styled = styled;
    Q_EMIT styledChanged();
}

void WeatherModel::setShown(const std::optional<Shown> &shown)
{
    m_shown = shown;
    Q_EMIT shownChanged();
}

void WeatherModel::store(const QString &key, const QVariant &value)
{
    settings().setValue(key, value);
    Q_EMIT settingsChanged();
}

QString WeatherModel::textLook() const { return settings().stringValue(QStringLiteral("textLook"), QStringLiteral("auto")); }
bool WeatherModel::matchWeather() const { return settings().boolValue(QStringLiteral("matchWeather"), true); }
int WeatherModel::styleRaw() const { return settings().intValue(QStringLiteral("artStyle"), 2); }
bool WeatherModel::autoWallpaper() const { return settings().boolValue(QStringLiteral("autoWallpaper"), false); }
int WeatherModel::offset() const { return settings().intValue(QStringLiteral("paintingOffset"), 0); }
bool WeatherModel::wallpaperActive() const { return settings().boolValue(QStringLiteral("wallpaperActive"), false); }
QString WeatherModel::manualCity() const { return settings().stringValue(QStringLiteral("manualCity")); }
QString WeatherModel::offsetDay() const { return settings().stringValue(QStringLiteral("offsetDay")); }
QString WeatherModel::myArtistsRaw() const { return settings().stringValue(QStringLiteral("myArtists")); }
bool WeatherModel::useMyArtists() const { return settings().boolValue(QStringLiteral("useMyArtists"), false); }
QString WeatherModel::photoFolder() const { return settings().stringValue(QStringLiteral("photoFolder")); }
bool WeatherModel::usePhotos() const { return settings().boolValue(QStringLiteral("usePhotos"), false); }
bool WeatherModel::hourly() const { return settings().boolValue(QStringLiteral("hourlyPainting"), false); }
bool WeatherModel::perDisplay() const { return settings().boolValue(QStringLiteral("perDisplay"), false); }
int WeatherModel::pictureKind() const { return settings().intValue(QStringLiteral("pictureKind"), 0); }
bool WeatherModel::rainAlerts() const { return settings().boolValue(QStringLiteral("macRainAlerts"), false); }
double WeatherModel::lastRainAlert() const { return settings().doubleValue(QStringLiteral("lastRainAlert"), 0); }
QString WeatherModel::favoriteArtistsRaw() const { return settings().stringValue(QStringLiteral("favoriteArtists")); }

void WeatherModel::setTextLook(const QString &value) { store(QStringLiteral("textLook"), value); }
void WeatherModel::setMatchWeather(bool value) { store(QStringLiteral("matchWeather"), value); }
void WeatherModel::setStyleRaw(int value) { store(QStringLiteral("artStyle"), value); }
void WeatherModel::setOffset(int value) { store(QStringLiteral("paintingOffset"), value); }
void WeatherModel::setWallpaperActive(bool value) { store(QStringLiteral("wallpaperActive"), value); }
void WeatherModel::setManualCity(const QString &value) { store(QStringLiteral("manualCity"), value); }
void WeatherModel::setOffsetDay(const QString &value) { store(QStringLiteral("offsetDay"), value); }
void WeatherModel::setMyArtistsRaw(const QString &value) { store(QStringLiteral("myArtists"), value); }
void WeatherModel::setUseMyArtists(bool value) { store(QStringLiteral("useMyArtists"), value); }
void WeatherModel::setPhotoFolder(const QString &value) { store(QStringLiteral("photoFolder"), value); }
void WeatherModel::setUsePhotos(bool value) { store(QStringLiteral("usePhotos"), value); }
void WeatherModel::setHourly(bool value) { store(QStringLiteral("hourlyPainting"), value); }
void WeatherModel::setPerDisplay(bool value) { store(QStringLiteral("perDisplay"), value); }

void WeatherModel::setRainAlerts(bool value)
{
    store(QStringLiteral("macRainAlerts"), value);
    if (rainAlerts())
        Platform::notificationCenter().requestAuthorization(); // the answer is not awaited
}

void WeatherModel::setLastRainAlert(double value) { store(QStringLiteral("lastRainAlert"), value); }
void WeatherModel::setFavoriteArtistsRaw(const QString &value) { store(QStringLiteral("favoriteArtists"), value); }

std::optional<WeatherMatch::Now> WeatherModel::weatherNow() const
{
    if (!m_overview)
        return std::nullopt;
    return WeatherMatch::describe(*m_overview, m_slots, m_location, Platform::clock().now());
}

qint64 WeatherModel::pictureIndex() const
{
    qint64 index = offset();
    if (hourly())
        index += Platform::clock().now().toLocalTime().time().hour();
    return index;
}

std::optional<Painting> WeatherModel::choosePicture(qint64 offset) const
{
    const qint64 index = offset + pictureIndex();
    // A just-chosen artist's preview is for the picture shown now only.
    if (offset == 0 && artistPreview)
        return artistPreview;
    if (usePhotos() && !photoFolder().isEmpty()) {
        if (auto photo = pickOwnPhoto(photoFolder(), index))
            return photo;
    }
    if (useMyArtists()) {
        // Chosen artists are searched in the paintings and the photos, whatever the kind.
        const auto now = matchWeather() ? weatherNow() : std::nullopt;
        if (auto work = pickFromArtists(myArtistSet(), now, index, 2))
            return work;
    }
    if (matchWeather()) {
        if (const auto now = weatherNow())
            return WeatherMatch::pickPainting(pictureList(pictureKind()), *now, dayIndex() * 7 + index, 8);
    }
    return pictureOfTheDay(index, pictureKind());
}
