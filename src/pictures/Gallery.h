#pragma once

#include "pictures/Painting.h"

#include <QHash>
#include <QList>
#include <QString>

// The two catalogs shipped with the program: "MetCatalog", the paintings, and "PhotoCatalog", the
// early photographs. Each list is read once, on first use from any thread, and then never changes.
namespace Gallery {

// A catalog file as it is written.
struct Catalog
{
    struct Artist
    {
        QString id;
        QString name;

        friend bool operator==(const Artist &, const Artist &) = default;
    };

    struct Work
    {
        qint64 id = 0;
        QString artistID; // "a"
        QString title;    // "t"
        QString date;     // "d"
        QString address;  // "u"
        QString mood;     // "m", optional
        QString sky;      // optional
        QString light;    // optional
        QString season;   // optional
    };

    QList<Artist> artists;
    QList<Work> works;
    // "highlights", optional: a subject the catalog is known for ("seas") and the id of the artist
    // whose works show it. A value that is not a string is left out.
    QHash<QString, QString> highlights;
};

using Artist = Catalog::Artist;
using Highlights = QHash<QString, QString>;

const QList<Painting> &paintings();
const QList<Painting> &photos();
// In file order, duplicates kept.
const QList<Artist> &paintingArtists();
const QList<Artist> &photoArtists();
const Highlights &photoHighlights();
// Works per artist id over the paintings and the photos together.
const QHash<QString, int> &workCounts();

// The folder the catalogs are read from, the program's resources unless changed before the
// first read (tests read small catalogs of their own).
QString catalogFolder();
void setCatalogFolder(const QString &folder);

} // namespace Gallery

// The works of `folder`/`name`.json that have a usable web address, in file order; `artists`
// becomes the file's artist list, and `highlights`, when given, its highlights. A file that is
// missing, unreadable or not in the catalog format gives no works and leaves both as they were.
QList<Painting> loadCatalog(const QString &name, QList<Gallery::Artist> &artists,
                            const QString &folder = Gallery::catalogFolder(),
                            Gallery::Highlights *highlights = nullptr);
