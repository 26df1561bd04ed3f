#pragma once

#include "pictures/PictureChoice.h"

#include <QCoroTask>
#include <QFileSystemWatcher>
#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>

#include <filesystem>
#include <map>
#include <optional>

// The listing of the user's photo folder (listOwnPhotos), kept from one picture change to the next,
// so that choosing a photo neither lists nor hashes the folder on the main thread. It is listed
// anew on a worker once per change of the folder: changes are seen by a watcher, and by the
// folder's modification time where no watcher reaches (a network home). Main thread.
class PhotoFolder : public QObject
{
    Q_OBJECT

public:
    explicit PhotoFolder(QObject *parent = nullptr);

    // Whether the listing kept is of `folder` as it stands now.
    bool isCurrent(const QString &folder) const;
    // Makes the listing of `folder` current on a worker, or waits for the one under way.
    QCoro::Task<> list(QString folder);
    // The photos of `folder`: the listing kept while it is current or while a newer one is under
    // way (none while the first is); otherwise, since nothing else would answer at once, the
    // folder is listed here and now.
    QList<OwnPhoto> photos(const QString &folder);

private:
    using Stamp = std::optional<std::filesystem::file_time_type>;

    struct Listing
    {
        QString folder;
        // The folder's modification time before it was read; none when it could not be read.
        Stamp stamp;
        // The stamp is older than the listing by more than a tick of the file system's clock, so
        // any later change gives the folder another stamp.
        bool settled = false;
        QList<OwnPhoto> photos;
    };

    static Stamp stampOf(const QString &folder);
    static Listing listingOf(const QString &folder);
    bool isUnderWay(const QString &folder) const;
    // Lists on a worker; the result is kept unless a listing begun later was kept first.
    QCoro::Task<> listOnWorker(QString folder);
    // Keeps a listing and watches its folder.
    void hold(Listing listing);
    void folderChanged();

    std::optional<Listing> m_kept;
    // Listings are numbered as they begin; those on workers are under way.
    quint64 m_begun = 0;
    quint64 m_keptNumber = 0;
    std::map<quint64, QString> m_underWay;
    // A change seen while the folder was being listed: it is listed again once that ends.
    bool m_changedMeanwhile = false;
    QFileSystemWatcher m_watcher;
    // Changes come in bursts (photos copied in): the folder is listed once they pause.
    QTimer m_settle;
};
