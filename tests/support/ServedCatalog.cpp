/*
 * Writes a catalog of four works into a temporary folder, points the gallery at that folder, and
 * serves each work as a JPEG filled with one colour, so a test can tell which work an image shows
 * from its middle pixel. colour() maps ids to colours both when serving and when checking.
 */
#include "ServedCatalog.h"

#include "pictures/Gallery.h"

#include <QBuffer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

ServedCatalog::ServedCatalog()
{
    QJsonArray works;
    for (int id = 1; id <= 4; ++id) {
        // Each URL is the local server's base plus /<id>.jpg, the same paths that serveAll()
        // answers.
        works.append(QJsonObject{{"id", id}, {"a", "a1"}, {"t", QStringLiteral("Work %1").arg(id)}, {"d", ""},
                                 {"u", server.baseUrl().toString() + QStringLiteral("/%1.jpg").arg(id)}});
    }
    const QJsonObject catalog{{"artists", QJsonArray{QJsonObject{{"id", "a1"}, {"name", "Ada"}}}}, {"works", works}};
    QFile file(m_folder.filePath(QStringLiteral("MetCatalog.json")));
    if (file.open(QIODevice::WriteOnly))
        file.write(QJsonDocument(catalog).toJson());
    file.close();
    Gallery::setCatalogFolder(m_folder.path());
    serveAll();
}

void ServedCatalog::serveAll()
{
    for (int id = 1; id <= 4; ++id)
        server.reply(QStringLiteral("/%1.jpg").arg(id), {200, "image/jpeg", jpeg(plain(colour(id)))});
}

int ServedCatalog::requestsFor(const Painting &painting) const
{
    return int(server.requests(path(painting)).size());
}

QByteArray ServedCatalog::jpeg(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 95);
    return bytes;
}

QImage ServedCatalog::plain(QColor colour, QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

QColor ServedCatalog::colour(qint64 id)
{
    static const QList<QColor> colours{Qt::darkRed, Qt::darkGreen, Qt::darkBlue, Qt::darkYellow};
    // An id outside 1 to 4 gives a default-constructed, invalid QColor, because QList::value
    // returns a default for an index out of range.
    return colours.value(id - 1);
}

bool ServedCatalog::showsWork(const QImage &image, const Painting &painting)
{
    const QColor seen = image.pixelColor(image.width() / 2, image.height() / 2);
    const QColor wanted = colour(painting.id);
    // A margin of 8 per channel covers JPEG rounding at quality 95; dark red (128,0,0) read back
    // as (126,2,1) still matches.
    return qAbs(seen.red() - wanted.red()) < 8 && qAbs(seen.green() - wanted.green()) < 8
        && qAbs(seen.blue() - wanted.blue()) < 8;
}
