// A picture catalog file.

#include "FuzzTarget.h"

#include "pictures/Gallery.h"

#include <QFile>
#include <QTemporaryDir>

// Static, so one folder serves every input of the run; Truncate keeps the previous input's bytes
// out of the file.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray contents = fuzzInput(data, size);
    static const QTemporaryDir folder;
    QFile file(folder.filePath(QStringLiteral("Catalog.json")));
    fuzzCheck(file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(contents) == contents.size(),
              "the catalog file is written");
    file.close();

    QList<Gallery::Artist> artists;
    // Given the catalog's name without .json and the folder holding Catalog.json; artists is
    // filled alongside the returned works.
    const QList<Painting> works = loadCatalog(QStringLiteral("Catalog"), artists, folder.path());
    for (const Painting &work : works) {
        // Whatever the file holds, each work kept must carry an http or https address.
        fuzzCheck(work.url.scheme() == u"https" || work.url.scheme() == u"http", "a catalog work has a web address");
        // The credit line is dropped; the call only has to get through each work.
        work.creditLine();
    }
    return 0;
}
