/*
 * Chooses the picture to show from several sources, each mapping the day and an index onto a list
 * through wrappedIndex. choose tries the sources in order: the artist preview, the user's photos,
 * the chosen artists, the weather ranking, then the picture of the day; the first that yields a
 * picture wins. Catalogs come from Gallery. Photos are listed from a folder, filtered by
 * photoFormats and identified by a path hash that stays the same in every process.
 */
#include "PictureChoice.h"

#include "pictures/Gallery.h"
#include "pictures/ImageCache.h"
#include "platform/Clock.h"
#include "platform/Platform.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QtEndian>

#include <algorithm>
#include <vector>

namespace {

// pictureOfTheDay seeds with dayIndex × 211 + index × 37. For example, day 2 and index 1 over 100
// pictures give 422 + 37 = 459, which is entry 59.
constexpr qint64 dayMultiplier = 211;
constexpr qint64 offsetMultiplier = 37;

template<typename T>
const T &entry(const QList<T> &list, qint64 s)
{
    return list[wrappedIndex(s, list.size())];
}

} // namespace

qint64 dayIndex()
{
    const QDateTime now = Platform::clock().now().toLocalTime();
    const QDate epoch(2026, 1, 1);
    qint64 days = epoch.daysTo(now.date());
    // Days count whole and toward zero: the part-day before the epoch's midnight is still day 0.
    if (days < 0 && now.time() > QTime(0, 0))
        ++days;
    return days;
}

qint64 wrappedIndex(qint64 s, qint64 count)
{
    // C++ % keeps the sign of s, so the second modulo moves negatives into range: s = −3 with
    // count 5 gives (−3 + 5) % 5 = 2. count must be positive, so callers return early on empty
    // lists.
    return ((s % count) + count) % count;
}

QList<Painting> pictureList(int kind)
{
    if (kind == 1)
        return Gallery::photos();
    if (kind == 2)
        return Gallery::paintings() + Gallery::photos();
    return Gallery::paintings();
}

std::optional<Painting> pictureOfTheDay(qint64 index, int kind)
{
    const QList<Painting> list = pictureList(kind);
    if (list.isEmpty())
        return std::nullopt;
    return entry(list, dayIndex() * dayMultiplier + index * offsetMultiplier);
}

QList<OwnPhoto> listOwnPhotos(const QString &folder)
{
    std::vector<std::pair<QString, OwnPhoto>> named;
    for (const QFileInfo &info : QDir(folder).entryInfoList(QDir::Files | QDir::Hidden, QDir::NoSort)) {
        // A photo that no installed reader decodes would leave the previous picture on its day.
        if (photoFormats().contains(info.suffix().toLower().toUtf8())) {
            const QString path = info.absoluteFilePath();
            named.emplace_back(info.fileName(), OwnPhoto{path, ownPhotoID(path)});
        }
    }
    // Plain character order, capitals first, so that the order is the same in every locale.
    std::sort(named.begin(), named.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    QList<OwnPhoto> photos;
    photos.reserve(qsizetype(named.size()));
    for (auto &[name, photo] : named)
        photos.append(std::move(photo));
    return photos;
}

std::optional<Painting> pickOwnPhoto(const QList<OwnPhoto> &photos, qint64 index, const QSet<qint64> &unreadable)
{
    QList<OwnPhoto> candidates = photos;
    if (!unreadable.isEmpty())
        candidates.removeIf([&unreadable](const OwnPhoto &photo) { return unreadable.contains(photo.id); });
    if (candidates.isEmpty())
        return std::nullopt;
    // Unlike the catalog pick, no multipliers are applied: the photo moves on by one for each day
    // and for each step of the index.
    const OwnPhoto &chosen = entry(candidates, dayIndex() + index);
    Painting photo;
    photo.id = chosen.id;
    photo.title = QFileInfo(chosen.path).completeBaseName();
    photo.artist = QStringLiteral("Your photo");
    photo.url = QUrl::fromLocalFile(chosen.path);
    photo.isPhoto = true;
    return photo;
}

std::optional<Painting> pickOwnPhoto(const QString &folder, qint64 index, const QSet<qint64> &unreadable)
{
    return pickOwnPhoto(listOwnPhotos(folder), index, unreadable);
}

qint64 ownPhotoID(const QString &path)
{
    // Qt's own string hash is seeded anew in every process; the id keys files that outlive it.
    const QByteArray digest = QCryptographicHash::hash(path.toUtf8(), QCryptographicHash::Sha256);
    // The first 8 digest bytes are read big-endian, and the sign bit is cleared so the id is never
    // negative.
    return qint64(qFromBigEndian<quint64>(digest.constData()) & 0x7fff'ffff'ffff'ffffULL);
}

std::optional<Painting> pickFromArtists(const QSet<QString> &artistIDs, const std::optional<WeatherMatch::Now> &now,
                                        qint64 index, int kind)
{
    QList<Painting> kept;
    for (const Painting &painting : pictureList(kind)) {
        if (artistIDs.contains(painting.artistID))
            kept.append(painting);
    }
    if (kept.isEmpty())
        return std::nullopt;
    if (!now)
        return entry(kept, dayIndex() + index);
    // The weather alone orders the works; the index walks through them.
    std::vector<std::pair<double, qsizetype>> ranked;
    ranked.reserve(kept.size());
    for (qsizetype i = 0; i < kept.size(); ++i)
        ranked.emplace_back(WeatherMatch::matchScore(kept[i].sky, kept[i].light, kept[i].season, *now), i);
    // A stable sort by descending score keeps catalog order among equal scores, so ties rank the
    // same way every time.
    std::stable_sort(ranked.begin(), ranked.end(), [](const auto &a, const auto &b) { return a.first > b.first; });
    // The day plays no part here: index 0 gives the best match, 1 the next, and indexes past the
    // end wrap around.
    return kept[ranked[wrappedIndex(index, qint64(ranked.size()))].second];
}

std::optional<Painting> choose(const ChoiceInputs &inputs)
{
    // The preview is used for step 0 only; later steps fall through to the other sources.
    if (inputs.step == 0 && inputs.artistPreview)
        return inputs.artistPreview;
    if (inputs.usePhotos) {
        if (auto photo = pickOwnPhoto(inputs.photos, inputs.index, inputs.unreadablePhotos))
            return photo;
    }
    // With weather matching off, the weather is ignored by the artists' pick as well.
    const std::optional<WeatherMatch::Now> now = inputs.matchWeather ? inputs.now : std::nullopt;
    if (inputs.useMyArtists) {
        // Chosen artists are searched in the paintings and the photos, whatever the kind.
        if (auto work = pickFromArtists(inputs.myArtists, now, inputs.index, 2))
            return work;
    }
    // The weather pick gets its own seed, dayIndex × 7 + index, over the list for the chosen kind.
    if (now)
        return WeatherMatch::pickPainting(pictureList(inputs.kind), *now, dayIndex() * 7 + inputs.index, 8);
    // Also reached when the photos or the chosen artists give nothing.
    return pictureOfTheDay(inputs.index, inputs.kind);
}
