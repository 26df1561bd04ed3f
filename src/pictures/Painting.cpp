/*
 * Builds a painting's caption from its non-empty parts, and tells which catalog gets the credit
 * from the image's host.
 */
#include "Painting.h"

#include "platform/Endpoints.h"

#include <QStringList>

namespace {

// Empty parts are skipped, so no separator is left dangling: {"", "1890"} gives "1890".
QString joinPresent(const QStringList &parts, const QString &separator)
{
    QStringList present;
    for (const QString &part : parts) {
        if (!part.isEmpty())
            present.append(part);
    }
    return present.join(separator);
}

} // namespace

QString Painting::creditLine() const
{
    QString source;
    if (!isPhoto)
        source = creditedToArchives() ? QStringLiteral("National Archives") : QStringLiteral("The Met");
    // For example, artist "X" with no date from The Met gives "X · The Met". A photo with neither
    // artist nor date gives an empty line.
    return joinPresent({joinPresent({artist, date}, QStringLiteral(", ")), source}, QStringLiteral(" · "));
}

bool Painting::creditedToArchives() const
{
    if (isPhoto)
        return false;
    // An empty marker would be found in every host.
    const QString marker = Endpoints::archivesHostMarker();
    const QString host = url.host();
    return !marker.isEmpty() && !host.isEmpty() && host.contains(marker);
}
