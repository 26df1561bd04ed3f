/*
 * Builds the artist picker's lists. It gathers artists from one catalog, or the favourites of
 * both, and drops repeated ids while keeping the first. It then sorts them by composed code points
 * and filters them by a key that strips accents and letter case from both the name and the search.
 * Sorting keeps accents while searching ignores them, so the two keys are deliberately different.
 */
#include "ArtistListing.h"

#include <algorithm>

namespace ArtistListing {

namespace {

QList<uint> sortKey(const QString &name)
{
    // NFC makes a precomposed "é" and "e" plus a combining accent compare equal. For example,
    // "Édouard" (U+00C9) sorts after "Egon" (U+0045), and "de Kooning" sorts after "Zurbarán"
    // because 'd' > 'Z'.
    return name.normalized(QString::NormalizationForm_C).toUcs4();
}

bool isMark(uint codePoint)
{
    switch (QChar::category(char32_t(codePoint))) {
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing:
        return true;
    default:
        return false;
    }
}

// The artists in the order given, each id once.
QList<Gallery::Artist> eachIdOnce(const QList<Gallery::Artist> &artists)
{
    QList<Gallery::Artist> once;
    QSet<QString> seen;
    for (const Gallery::Artist &artist : artists) {
        if (!seen.contains(artist.id)) {
            seen.insert(artist.id);
            once.append(artist);
        }
    }
    return once;
}

} // namespace

void sortByName(QList<Gallery::Artist> &artists)
{
    // Each name is composed once, not at every comparison.
    QList<std::pair<QList<uint>, Gallery::Artist>> keyed;
    keyed.reserve(artists.size());
    for (const Gallery::Artist &artist : artists)
        keyed.append({sortKey(artist.name), artist});
    // A stable sort keeps catalog order among equal names.
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    // keyed holds exactly one entry per artist, so the indices line up.
    for (qsizetype i = 0; i < keyed.size(); ++i)
        artists[i] = keyed[i].second;
}

QString searchKey(const QString &text)
{
    QList<uint> kept;
    for (uint codePoint : text.normalized(QString::NormalizationForm_D).toUcs4()) {
        if (!isMark(codePoint))
            kept.append(codePoint);
    }
    // uint and char32_t are both 32 bits, so the cast reads the kept code points unchanged. For
    // example, "Dürer" becomes "durer", which the search "DÜR" (key "dur") matches.
    return QString::fromUcs4(reinterpret_cast<const char32_t *>(kept.constData()), kept.size()).toCaseFolded();
}

bool matches(const QString &name, const QString &search)
{
    return searchKey(name).contains(searchKey(search));
}

QList<Gallery::Artist> listed(int tab, const QString &search, const QSet<QString> &favorites)
{
    QList<Gallery::Artist> artists;
    if (tab == painters) {
        artists = eachIdOnce(Gallery::paintingArtists());
    } else if (tab == photographers) {
        artists = eachIdOnce(Gallery::photoArtists());
    } else {
        // An artist whom both catalogs hold is listed once.
        for (const Gallery::Artist &artist : eachIdOnce(Gallery::paintingArtists() + Gallery::photoArtists())) {
            if (favorites.contains(artist.id))
                artists.append(artist);
        }
    }
    sortByName(artists);
    if (!search.isEmpty()) {
        const QString key = searchKey(search);
        // The search key is computed once, and each name's key on every test.
        artists.removeIf([&key](const Gallery::Artist &artist) { return !searchKey(artist.name).contains(key); });
    }
    return artists;
}

} // namespace ArtistListing
