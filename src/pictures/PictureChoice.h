#pragma once

#include "pictures/Painting.h"
#include "pictures/WeatherMatch.h"

#include <QList>
#include <QSet>
#include <QString>

#include <optional>

// The ways of choosing a picture. Entry number s of a list is taken with wrappedIndex, so that
// negative days, offsets and seeds count back from the end.

// Whole days from 1 January 2026, 00:00 local time, to now; toward zero before that date.
qint64 dayIndex();

qint64 wrappedIndex(qint64 s, qint64 count);

// The catalog list for a "pictureKind" value: 1 the photos, 2 the paintings and then the photos,
// anything else the paintings.
QList<Painting> pictureList(int kind);

// The same picture all day for the same index; the next day moves on.
std::optional<Painting> pictureOfTheDay(qint64 index, int kind);

// One of the user's photos.
struct OwnPhoto
{
    QString path;
    qint64 id = 0; // ownPhotoID of the path
};

// The image files directly in a folder, hidden ones included, in a format that an installed reader
// decodes, in file-name order; none for a folder that cannot be listed. Any thread.
QList<OwnPhoto> listOwnPhotos(const QString &folder);

// One of the user's photos, listed by listOwnPhotos, moving on by one each day. Photos whose ids
// are in `unreadable` are passed over.
std::optional<Painting> pickOwnPhoto(const QList<OwnPhoto> &photos, qint64 index, const QSet<qint64> &unreadable = {});
// The same over the folder listed here and now.
std::optional<Painting> pickOwnPhoto(const QString &folder, qint64 index, const QSet<qint64> &unreadable = {});

// The id of a photo file: a hash of its path, the same in every process, never negative.
qint64 ownPhotoID(const QString &path);

// A work of the given artists: with a weather reading the best matches come first, without one
// the list moves on by one each day.
std::optional<Painting> pickFromArtists(const QSet<QString> &artistIDs, const std::optional<WeatherMatch::Now> &now,
                                        qint64 index, int kind);

// Everything the choice of a picture depends on, besides the catalogs and the day.
struct ChoiceInputs
{
    // How many pictures on from the one for now: 0 for now, 1 for the next (and the other screens).
    qint64 step = 0;
    // The browse offset, plus the hour when the picture changes hourly, plus the step.
    qint64 index = 0;
    // The work of the artist just chosen or dropped, shown for now only.
    std::optional<Painting> artistPreview;
    bool usePhotos = false;
    // The photo folder's listing; empty without a folder.
    QList<OwnPhoto> photos;
    // The user's photos that could not be read: passed over.
    QSet<qint64> unreadablePhotos;
    bool useMyArtists = false;
    QSet<QString> myArtists;
    bool matchWeather = true;
    // The weather words now; nothing without a forecast.
    std::optional<WeatherMatch::Now> now;
    // A "pictureKind" value (pictureList).
    int kind = 0;
};

// The picture from the first source that has one: the artist's preview (for now only), the user's
// photos, the chosen artists (from both catalogs, by the weather when matching it), the best
// matches for the weather, and the picture of the day.
std::optional<Painting> choose(const ChoiceInputs &inputs);
