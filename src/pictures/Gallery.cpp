/*
 * Reads the program's two catalog files on first use and serves their works, artists and
 * highlights for the rest of the process. loadCatalog opens a JSON file, and decodeCatalog checks
 * it strictly through Decoder. loadCatalog then joins artist names onto the works and drops works
 * whose address is not a web address. met and photoCatalog keep each result in a function static,
 * and workCounts tallies both lists once. The folder is a plain global read at each first load, so
 * setCatalogFolder takes effect only for catalogs not yet loaded.
 */
#include "Gallery.h"

#include "platform/Http.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace Gallery {

namespace {

// Read only by catalogFolder when a catalog first loads, so a later setCatalogFolder leaves loaded
// catalogs as they are.
QString g_catalogFolder = QStringLiteral(":/catalogs");

struct Loaded
{
    QList<Painting> works;
    QList<Artist> artists;
    Highlights highlights;
};

Loaded load(const QString &name)
{
    Loaded loaded;
    loaded.works = loadCatalog(name, loaded.artists, catalogFolder(), &loaded.highlights);
    return loaded;
}

// Function statics: the first reader loads, concurrent readers wait for it.
const Loaded &met()
{
    // A catalog that fails to load stays empty for the rest of the process, since the static is
    // never built again.
    static const Loaded catalog = load(QStringLiteral("MetCatalog"));
    return catalog;
}

const Loaded &photoCatalog()
{
    static const Loaded catalog = load(QStringLiteral("PhotoCatalog"));
    return catalog;
}

} // namespace

const QList<Painting> &paintings() { return met().works; }
const QList<Painting> &photos() { return photoCatalog().works; }
const QList<Artist> &paintingArtists() { return met().artists; }
const QList<Artist> &photoArtists() { return photoCatalog().artists; }
const Highlights &photoHighlights() { return photoCatalog().highlights; }

const QHash<QString, int> &workCounts()
{
    // The first call loads both catalogs, because it counts over the paintings and the photos.
    static const QHash<QString, int> counts = [] {
        QHash<QString, int> result;
        for (const QList<Painting> *list : {&paintings(), &photos()}) {
            for (const Painting &painting : *list)
                ++result[painting.artistID];
        }
        return result;
    }();
    return counts;
}

QString catalogFolder()
{
    return g_catalogFolder;
}

void setCatalogFolder(const QString &folder)
{
    g_catalogFolder = folder;
}

} // namespace Gallery

namespace {

using Gallery::Catalog;

// Strict reading: a required key that is missing, null or of another type fails the file, and so
// does an optional key of another type; unknown keys are ignored.
class Decoder
{
public:
    // Set by any check that fails and never cleared, so one Decoder covers a whole file and
    // decodeCatalog decides only at the end.
    bool failed = false;

    QString text(const QJsonObject &object, const QString &key)
    {
        const QJsonValue value = object.value(key);
        if (!value.isString())
            failed = true;
        return value.toString();
    }

    QString optionalText(const QJsonObject &object, const QString &key)
    {
        const QJsonValue value = object.value(key);
        if (value.isUndefined() || value.isNull())
            return {};
        return text(object, key);
    }

    qint64 integer(const QJsonObject &object, const QString &key)
    {
        const QJsonValue value = object.value(key);
        // toInteger gives its fallback for a fraction or a number out of range.
        const qint64 n = value.toInteger(0);
        // A fraction or an out-of-range number gives a different fallback each time: 2.5 yields 0
        // and then 1, so it fails, while 7 yields 7 both times and passes.
        if (!value.isDouble() || n != value.toInteger(1))
            failed = true;
        return n;
    }

    QJsonArray objects(const QJsonObject &object, const QString &key)
    {
        const QJsonValue value = object.value(key);
        // A value that is not an array gives an empty array, so the caller's loop adds nothing and
        // only the flag records the fault.
        const QJsonArray array = value.toArray();
        if (!value.isArray())
            failed = true;
        for (const QJsonValue &element : array) {
            if (!element.isObject())
                failed = true;
        }
        return array;
    }
};

std::optional<Catalog> decodeCatalog(const QByteArray &data)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(data, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonObject root = document.object();

    Decoder decode;
    Catalog catalog;
    for (const QJsonValue &value : decode.objects(root, QStringLiteral("artists"))) {
        const QJsonObject object = value.toObject();
        catalog.artists.append({decode.text(object, QStringLiteral("id")), decode.text(object, QStringLiteral("name"))});
    }
    for (const QJsonValue &value : decode.objects(root, QStringLiteral("works"))) {
        const QJsonObject object = value.toObject();
        Catalog::Work work;
        work.id = decode.integer(object, QStringLiteral("id"));
        work.artistID = decode.text(object, QStringLiteral("a"));
        work.title = decode.text(object, QStringLiteral("t"));
        work.date = decode.text(object, QStringLiteral("d"));
        work.address = decode.text(object, QStringLiteral("u"));
        work.mood = decode.optionalText(object, QStringLiteral("m"));
        work.sky = decode.optionalText(object, QStringLiteral("sky"));
        work.light = decode.optionalText(object, QStringLiteral("light"));
        work.season = decode.optionalText(object, QStringLiteral("season"));
        catalog.works.append(work);
    }
    // Not part of the works' format: a stray value costs only that highlight.
    const QJsonObject highlights = root.value(QStringLiteral("highlights")).toObject();
    for (auto it = highlights.begin(); it != highlights.end(); ++it) {
        if (it.value().isString())
            catalog.highlights.insert(it.key(), it.value().toString());
    }
    // Decoding ran to the end regardless of errors; any failed check drops the whole catalog,
    // highlights included.
    if (decode.failed)
        return std::nullopt;
    return catalog;
}

} // namespace

QList<Painting> loadCatalog(const QString &name, QList<Gallery::Artist> &artists, const QString &folder,
                            Gallery::Highlights *highlights)
{
    QFile file(folder + u'/' + name + QStringLiteral(".json"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray data = file.readAll();
    // A read that stops with an error returns no works before artists or highlights are touched.
    if (file.error() != QFileDevice::NoError)
        return {};
    const std::optional<Catalog> catalog = decodeCatalog(data);
    if (!catalog)
        return {};

    // Only the first name of a repeated artist id is used for the works, though artists receives
    // the full list with its repeats.
    QHash<QString, QString> names;
    for (const Gallery::Artist &artist : catalog->artists) {
        if (!names.contains(artist.id))
            names.insert(artist.id, artist.name);
    }
    artists = catalog->artists;
    if (highlights)
        *highlights = catalog->highlights;

    QList<Painting> works;
    works.reserve(catalog->works.size());
    for (const Catalog::Work &work : catalog->works) {
        // Only web addresses: the downloader must never be handed a file or resource address.
        const QUrl url(work.address);
        if (!Http::isWebAddress(url))
            continue;
        // A work whose artist id is not in the list gets an empty artist name rather than being
        // skipped.
        works.append({work.id, work.title, names.value(work.artistID), work.date, url, work.mood, work.artistID,
                      work.sky, work.light, work.season, false});
    }
    return works;
}
