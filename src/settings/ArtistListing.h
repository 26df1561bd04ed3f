#pragma once

#include "pictures/Gallery.h"

#include <QList>
#include <QSet>
#include <QString>

// Which artists the artist picker lists, and in which order.
namespace ArtistListing {

enum Tab { painters = 0, photographers = 1, favorites = 2 };

// A stable sort by name: the names' composed (NFC) forms compared code point by code point, so
// capitals come before small letters and accented letters after plain ones, in any locale.
void sortByName(QList<Gallery::Artist> &artists);

// The text as the search compares it: decomposed, its combining marks dropped, case-folded.
QString searchKey(const QString &text);
// Whether the name contains the search text, whatever their accents and letter case.
bool matches(const QString &name, const QString &search);

// The painters, the photographers, or the favourites of both catalogs, sorted by name, each id
// once (under the name it has first, paintings before photographs), and those whose names match
// the search when there is one.
QList<Gallery::Artist> listed(int tab, const QString &search, const QSet<QString> &favorites);

} // namespace ArtistListing
