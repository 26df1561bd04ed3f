/*
 * Decides whether a spot is wet right now from a US weather-radar map service, and can lift
 * near-term forecast slots to light rain on that evidence. isRainingNow runs the chain: pick the
 * region whose box holds the spot, fetch that region's capabilities document and take its last
 * listed frame time, drop it unless it is well formed and younger than the age limit, fetch the
 * one Web Mercator tile around the spot for that frame, and test the 3 by 3 pixels there on a
 * worker thread. Any step that fails ends the chain with no verdict rather than a no. boostSlots
 * then applies a yes verdict to the forecast slots close to the present time.
 */
#include "NOAARadar.h"

#include "platform/Clock.h"
#include "platform/Endpoints.h"
#include "platform/Http.h"
#include "platform/Platform.h"

#include <QBuffer>
#include <QCoroFuture>
#include <QImage>
#include <QImageReader>
#include <QLocale>
#include <QPainter>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace NOAARadar {

namespace {

// Web Mercator tiles at zoom level 7: 128 along each axis, 256 pixels each.
constexpr int tilesPerAxis = 128;
// Equals 2 × 20037508.342789244 / 128, so 128 tiles side by side span the whole map.
constexpr int tilePixels = 256;
constexpr double tileEdgeMetres = 313086.06785608194;
// Half the map's width in metres: tile column 0 starts at minus this value and column 128 would
// end at plus it.
constexpr double originOffsetMetres = 20037508.342789244;

// Frames 1200 seconds (20 minutes) old or older are not used.
constexpr double frameAgeLimitSeconds = 1200;
constexpr std::chrono::seconds capabilitiesTimeout{15};
constexpr std::chrono::seconds capabilitiesDeadline{30};
// A slow tile must not hold up the refresh that waits for its verdict.
constexpr std::chrono::seconds mapDeadline{30};
// A tile of 256 by 256 pixels is a few kilobytes.
constexpr qint64 mapSizeLimit = 4 * 1024 * 1024;

// Thresholds for isRainPixel and for the 9 looks around the spot: alpha above 100, channel spread
// above 60, at least 3 passing looks.
constexpr int rainAlphaAbove = 100;
constexpr int rainSpreadAbove = 60;
constexpr int rainVisitsNeeded = 3;

// boostSlots changes slots within 900 seconds of now whose precipitation is under 0.1, raising it
// to 0.2.
constexpr std::chrono::seconds boostWindow{900};
constexpr double boostBelow = 0.1;
constexpr double boostedPrecipitation = 0.2;
constexpr int lightRainCode = 61;

const QList<Region> &regions()
{
    // Boxes in degrees, read in this order by regionContaining, so a spot inside two boxes goes to
    // the earlier one; the id is spliced into the service's paths.
    static const QList<Region> table{
        {QStringLiteral("conus"), -126, -66, 24, 50},
        {QStringLiteral("alaska"), -172, -129, 52, 71},
        {QStringLiteral("hawaii"), -161.5, -153.5, 17.5, 23.5},
        {QStringLiteral("carib"), -68.5, -63.5, 16.5, 20},
        {QStringLiteral("guam"), 142.5, 147, 11.5, 16},
    };
    return table;
}

QString layerName(const QString &regionId)
{
    // "alaska" gives "alaska_bref_qcd"; the same name goes into the path and into GetMap's layers
    // item.
    return regionId + QStringLiteral("_bref_qcd");
}

QUrl serviceURL(const QString &regionId)
{
    QUrl url = Endpoints::radar();
    // setPath replaces any path the endpoint had: for "conus" it becomes
    // /geoserver/conus/conus_bref_qcd/ows on the radar host.
    url.setPath(QStringLiteral("/geoserver/") + regionId + u'/' + layerName(regionId) + QStringLiteral("/ows"));
    return url;
}

// Plain decimals with the fewest digits that read back as the same double; whole numbers keep ".0".
QString metresText(double value)
{
    QString text = QString::number(value, 'f', QLocale::FloatingPointShortest);
    // Whole values print without a point: 0 prints "0" and becomes "0.0".
    if (!text.contains(u'.'))
        text += QStringLiteral(".0");
    return text;
}

struct TileSpot
{
    int tileX;
    int tileY;
    QPoint pixel; // from the tile's top left, north up
};

TileSpot tileSpot(double latitude, double longitude)
{
    // Longitude maps linearly to x and latitude through ln(sec φ + tan φ) to y, with y 0 at the
    // north edge. Longitude -90 gives x = 90 / 360 × 128 = 32.0, tile 32 at pixel column 0;
    // latitude 0 gives y = 64, tile 64 at row 0. The integer parts pick the tile, and the
    // remainder × 256, truncated, picks the pixel.
    const double x = (longitude + 180) / 360 * tilesPerAxis;
    const double phi = latitude * std::numbers::pi / 180;
    const double y = (1 - std::log(1 / std::cos(phi) + std::tan(phi)) / std::numbers::pi) * 0.5 * tilesPerAxis;
    const int tileX = int(x);
    const int tileY = int(y);
    return {tileX, tileY, QPoint(int((x - tileX) * tilePixels), int((y - tileY) * tilePixels))};
}

QUrl mapURL(const QString &regionId, const TileSpot &spot, const QString &time)
{
    // The tile's box in EPSG:3857 metres, x growing east from the west edge of the map and y
    // falling south from the north edge, like tile rows: tile (64, 64) gives x 0 to 313086.07 and
    // y -313086.07 to 0.
    const double minX = spot.tileX * tileEdgeMetres - originOffsetMetres;
    const double maxX = minX + tileEdgeMetres;
    const double maxY = originOffsetMetres - spot.tileY * tileEdgeMetres;
    const double minY = maxY - tileEdgeMetres;
    const QString bbox = QStringList{metresText(minX), metresText(minY), metresText(maxX), metresText(maxY)}.join(u',');
    const QString size = QString::number(tilePixels);

    QByteArray query;
    // WMS 1.1.1 takes srs and a bbox in minX, minY, maxX, maxY order; the time item is the frame
    // text exactly as the capabilities listed it.
    Http::appendQueryItem(query, QStringLiteral("service"), QStringLiteral("WMS"));
    Http::appendQueryItem(query, QStringLiteral("version"), QStringLiteral("1.1.1"));
    Http::appendQueryItem(query, QStringLiteral("request"), QStringLiteral("GetMap"));
    Http::appendQueryItem(query, QStringLiteral("layers"), layerName(regionId));
    Http::appendQueryItem(query, QStringLiteral("styles"), QString());
    Http::appendQueryItem(query, QStringLiteral("srs"), QStringLiteral("EPSG:3857"));
    Http::appendQueryItem(query, QStringLiteral("bbox"), bbox);
    Http::appendQueryItem(query, QStringLiteral("width"), size);
    Http::appendQueryItem(query, QStringLiteral("height"), size);
    Http::appendQueryItem(query, QStringLiteral("format"), QStringLiteral("image/png"));
    Http::appendQueryItem(query, QStringLiteral("transparent"), QStringLiteral("true"));
    Http::appendQueryItem(query, QStringLiteral("time"), time);
    return Http::withQuery(serviceURL(regionId), query);
}

// The media type of a Content-Type header, without its parameters.
QByteArray mimeType(const QByteArray &contentType)
{
    // "Image/PNG; charset=x" becomes "image/png"; an empty header gives an empty result.
    return contentType.split(';').first().trimmed().toLower();
}

bool isRainPixel(const uchar *rgba)
{
    const int r = rgba[0];
    const int g = rgba[1];
    const int b = rgba[2];
    const int a = rgba[3];
    const int spread = std::max({r, g, b}) - std::min({r, g, b});
    return a > rainAlphaAbove && spread > rainSpreadAbove && (g >= 0.9 * b || r >= b);
}

bool isSnowCode(int code)
{
    // Weather codes that boostSlots leaves unchanged when it raises a slot's precipitation.
    return code == 71 || code == 73 || code == 75 || code == 77 || code == 85 || code == 86;
}

} // namespace

std::optional<Region> regionContaining(double latitude, double longitude)
{
    for (const Region &region : regions()) {
        // A copy of the table row is returned: the spot at latitude 21, longitude -157 falls in
        // hawaii and not in conus, whose south edge is 24.
        if (region.west < longitude && longitude < region.east && region.south < latitude && latitude < region.north)
            return region;
    }
    return std::nullopt;
}

QCoro::Task<QStringList> fetchRadarTimes(QString regionId, std::stop_token stop)
{
    QUrl url = serviceURL(regionId);
    // setQuery replaces any query the endpoint had; capabilities are asked for in version 1.3.0,
    // while maps are asked for in 1.1.1.
    url.setQuery(QStringLiteral("service=WMS&version=1.3.0&request=GetCapabilities"));
    // Named, not braced inside the co_await (see Http::Options).
    const Http::Options options{.timeout = capabilitiesTimeout, .stop = stop, .deadline = capabilitiesDeadline};
    HttpResponse response;
    try {
        const HttpResponse answer = co_await Http::get(url, options);
        response = answer;
    } catch (const NetworkError &) {
        co_return QStringList();
    }
    if (response.status != 200)
        co_return QStringList();
    co_return timesFromCapabilities(response.body);
}

QStringList timesFromCapabilities(const QByteArray &document)
{
    // Malformed UTF-8 anywhere makes the whole document give nothing, rather than a list with
    // replacement characters.
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8.decode(document);
    if (utf8.hasError())
        return {};

    // Only the first Dimension element counts: the layer's frame times.
    const qsizetype open = text.indexOf(QStringLiteral("<Dimension"));
    if (open < 0)
        return {};
    // Skips the element's attributes by finding the first '>' after the tag name.
    const qsizetype contentStart = text.indexOf(u'>', open + QStringLiteral("<Dimension").size());
    if (contentStart < 0)
        return {};
    const qsizetype close = text.indexOf(QStringLiteral("</Dimension>"), contentStart + 1);
    if (close < 0)
        return {};

    QStringList times;
    // Content "a, b, " splits into "a", " b" and " ", and yields a and b.
    const QString content = text.mid(contentStart + 1, close - contentStart - 1);
    // A list that ends in ", " leaves a piece of white space: it is no time.
    for (const QString &piece : content.split(u',')) {
        const QString time = piece.trimmed();
        if (!time.isEmpty())
            times.append(time);
    }
    return times;
}

std::optional<QDateTime> frameTime(const QString &text)
{
    // Qt's parser alone would also take a time without fractional seconds, or without a zone.
    static const QRegularExpression form(
        QStringLiteral(R"(^\d{4}-\d{2}-\d{2}T\d{2}:\d{2}:\d{2}\.\d+(Z|[+-]\d{2}:\d{2})$)"));
    // The pattern rejects a time without fractional seconds or without a zone; the parser then
    // rejects values the pattern lets through, such as month 13.
    if (!form.match(text).hasMatch())
        return std::nullopt;
    const QDateTime time = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!time.isValid())
        return std::nullopt;
    return time;
}

QCoro::Task<std::optional<bool>> isRainingNow(double latitude, double longitude, std::stop_token stop)
{
    const std::optional<Region> region = regionContaining(latitude, longitude);
    if (!region)
        co_return std::nullopt;
    const QStringList times = co_await fetchRadarTimes(region->id, stop);
    if (times.isEmpty())
        co_return std::nullopt;

    // The last listed time is taken as the newest, relying on the service's order.
    const QString latest = times.last();
    const std::optional<QDateTime> taken = frameTime(latest);
    if (!taken)
        co_return std::nullopt;
    const double ageSeconds = double(taken->msecsTo(Platform::clock().now())) / 1000;
    if (ageSeconds >= frameAgeLimitSeconds)
        co_return std::nullopt;

    const TileSpot spot = tileSpot(latitude, longitude);
    const QUrl url = mapURL(region->id, spot, latest);
    const Http::Options options{.stop = stop, .maxBodySize = mapSizeLimit, .deadline = mapDeadline};
    HttpResponse response;
    try {
        const HttpResponse answer = co_await Http::get(url, options);
        response = answer;
    } catch (const NetworkError &) {
        co_return std::nullopt;
    }
    // The service answers errors with a document of its own type, whatever the status.
    if (mimeType(response.contentType) != "image/png")
        co_return std::nullopt;
    // Decoding and sampling run on a QtConcurrent worker; the coroutine resumes with the verdict
    // once that finishes.
    const std::optional<bool> verdict = co_await QtConcurrent::run(&tileShowsRain, response.body, spot.pixel);
    co_return verdict;
}

std::optional<bool> tileShowsRain(const QByteArray &encodedImage, QPoint pixel)
{
    // Decoded as what the service was asked for, never as whatever the bytes resemble.
    QBuffer buffer;
    buffer.setData(encodedImage);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "png");
    reader.setAutoDetectImageFormat(false);
    QImage decoded;
    try {
        decoded = reader.read();
    } catch (const std::exception &) {
        // A header that asks for more memory than there is.
        return std::nullopt;
    }
    if (decoded.isNull())
        return std::nullopt;
    // Any image is drawn to fill one tile of premultiplied RGBA bytes, rows from the top.
    QImage bitmap(tilePixels, tilePixels, QImage::Format_RGBA8888_Premultiplied);
    if (bitmap.isNull())
        return std::nullopt;
    // Cleared to transparent first, so whatever the drawn image leaves see-through fails the alpha
    // test.
    bitmap.fill(0);
    {
        QPainter painter(&bitmap);
        painter.drawImage(bitmap.rect(), decoded);
    }

    // At a tile's edge the clamped rows and columns visit the same pixel again, and it counts again.
    int visits = 0;
    for (int dy = -1; dy <= 1; ++dy) {
        // Pixel (0, 5) looks at rows 4 to 6; column -1 clamps to 0, so column 0 is tested twice in
        // each row, 9 looks in all.
        const int row = std::clamp(pixel.y() + dy, 0, tilePixels - 1);
        for (int dx = -1; dx <= 1; ++dx) {
            const int column = std::clamp(pixel.x() + dx, 0, tilePixels - 1);
            if (isRainPixel(bitmap.constScanLine(row) + column * 4))
                ++visits;
        }
    }
    // Fewer than three passing looks is a firm no, not no verdict.
    return visits >= rainVisitsNeeded;
}

QList<ForecastSlot> boostSlots(QList<ForecastSlot> slots, std::optional<bool> verdict)
{
    // A no and no verdict both return the slots unchanged.
    if (verdict != true)
        return slots;
    const QDateTime now = Platform::clock().now();
    for (ForecastSlot &slot : slots) {
        // Slot times in (now - 900 s, now + 900 s] qualify: a slot that started 14 minutes ago or
        // starts 15 minutes ahead does, one that started exactly 15 minutes ago does not.
        const bool aroundNow = slot.time.addSecs(boostWindow.count()) > now && slot.time <= now.addSecs(boostWindow.count());
        if (aroundNow && slot.precipitation < boostBelow) {
            slot.precipitation = boostedPrecipitation;
            // Snow codes keep their code; every other code, 0 included, becomes lightRainCode.
            if (!isSnowCode(slot.weatherCode))
                slot.weatherCode = lightRainCode;
        }
    }
    return slots;
}

} // namespace NOAARadar
