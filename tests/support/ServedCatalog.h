#pragma once

#include "TestHttpServer.h"
#include "pictures/Painting.h"

#include <QColor>
#include <QImage>
#include <QTemporaryDir>

// A catalog of four works ("Work 1" to "Work 4", ids 1 to 4), each a plain JPEG picture of its own
// colour served by a local server at /<id>.jpg. It becomes the process's catalog, so make it
// before anything reads the catalogs.
class ServedCatalog
{
public:
    ServedCatalog();

    TestHttpServer server;

    // Serves every work again as it was, undoing scripted answers.
    void serveAll();
    int requestsFor(const Painting &painting) const;
    QString path(const Painting &painting) const { return painting.url.path(); }
    // The JPEG of a plain picture.
    static QByteArray jpeg(const QImage &image);
    static QImage plain(QColor colour, QSize size = {64, 48});
    // Whether the middle of an image has the work's colour, up to what JPEG changes.
    static bool showsWork(const QImage &image, const Painting &painting);
    static QColor colour(qint64 id);

private:
    QTemporaryDir m_folder;
};
