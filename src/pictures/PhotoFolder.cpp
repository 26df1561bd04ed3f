/*
 * Keeps the last listing of the user's photo folder and refreshes it on worker threads. Each
 * watcher signal restarts a single-shot timer, so a burst of changes ends in one folderChanged
 * call. That call lists the kept folder on a worker, or marks the change to be listed once the
 * listing under way ends. Listings are numbered as they begin, and a finished one is kept only
 * when it is newer than the kept one, so a slow older listing never replaces a newer one. photos()
 * answers at once, listing on the main thread only when nothing kept or under way serves the
 * folder.
 */
#include "PhotoFolder.h"

#include <QCoroFuture>
#include <QFile>
#include <QPointer>
#include <QtConcurrentRun>

#include <algorithm>
#include <chrono>
#include <utility>

namespace {

// Longer than a tick of the clock that stamps files (at most 10 ms on Linux).
constexpr std::chrono::milliseconds stampTick{20};
// How long the folder stays unchanged before it is listed again.
constexpr std::chrono::milliseconds quietSpell{100};

} // namespace

PhotoFolder::PhotoFolder(QObject *parent)
    : QObject(parent)
{
    m_settle.setSingleShot(true);
    m_settle.setInterval(quietSpell);
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, &m_settle, qOverload<>(&QTimer::start));
    connect(&m_settle, &QTimer::timeout, this, &PhotoFolder::folderChanged);
}

PhotoFolder::Stamp PhotoFolder::stampOf(const QString &folder)
{
    std::error_code error;
    const auto modified = std::filesystem::last_write_time(QFile::encodeName(folder).toStdString(), error);
    if (error)
        return std::nullopt;
    return modified;
}

PhotoFolder::Listing PhotoFolder::listingOf(const QString &folder)
{
    const auto startedAt = std::filesystem::file_time_type::clock::now();
    Listing listing;
    listing.folder = folder;
    listing.stamp = stampOf(folder);
    // Settled when the stamp is more than 20 ms older than the start of the listing. A folder
    // whose stamp cannot be read counts as settled; isCurrent then compares the empty stamps.
    listing.settled = !listing.stamp || *listing.stamp + stampTick < startedAt;
    listing.photos = listOwnPhotos(folder);
    return listing;
}

bool PhotoFolder::isCurrent(const QString &folder) const
{
    // A listing that is not settled is never current, so the folder is listed again even when its
    // stamp has not moved.
    return m_kept && m_kept->folder == folder && m_kept->settled && stampOf(folder) == m_kept->stamp;
}

bool PhotoFolder::isUnderWay(const QString &folder) const
{
    // A running timer means the kept folder has changed and will be listed again shortly.
    if (m_settle.isActive() && m_kept && m_kept->folder == folder)
        return true;
    return std::any_of(m_underWay.cbegin(), m_underWay.cend(), [&folder](const auto &listing) { return listing.second == folder; });
}

QCoro::Task<> PhotoFolder::list(QString folder)
{
    if (!isCurrent(folder))
        co_await listOnWorker(folder);
}

QList<OwnPhoto> PhotoFolder::photos(const QString &folder)
{
    const bool kept = m_kept && m_kept->folder == folder;
    if (kept && (isUnderWay(folder) || isCurrent(folder)))
        return m_kept->photos;
    if (!kept && isUnderWay(folder))
        return {};
    // Newer than any listing under way, which is of another folder: that one is not kept.
    m_keptNumber = ++m_begun;
    hold(listingOf(folder));
    return m_kept->photos;
}

QCoro::Task<> PhotoFolder::listOnWorker(QString folder)
{
    const quint64 number = ++m_begun;
    m_underWay.emplace(number, folder);
    const QPointer<PhotoFolder> self(this);
    auto work = [folder] { return listingOf(folder); };
    Listing listing = co_await QtConcurrent::run(work);
    // The object may have been destroyed while the worker ran, so none of its members may be
    // touched.
    if (!self)
        co_return;
    m_underWay.erase(number);
    if (number > m_keptNumber) {
        m_keptNumber = number;
        hold(std::move(listing));
    }
    if (m_changedMeanwhile && !isUnderWay(m_kept->folder)) {
        m_changedMeanwhile = false;
        // Not awaited: this listing runs on its own, and it checks the object again when it ends.
        listOnWorker(m_kept->folder);
    }
}

void PhotoFolder::folderChanged()
{
    if (!m_kept)
        return;
    if (isUnderWay(m_kept->folder))
        m_changedMeanwhile = true;
    else
        listOnWorker(m_kept->folder);
}

void PhotoFolder::hold(Listing listing)
{
    const QStringList watched = m_watcher.directories();
    // Only one folder is watched at a time; watching the kept folder stops when another is kept.
    if (!watched.isEmpty() && watched != QStringList{listing.folder})
        m_watcher.removePaths(watched);
    // A folder that is not there is not watched: its stamp tells when it comes.
    if (listing.stamp && !m_watcher.directories().contains(listing.folder))
        m_watcher.addPath(listing.folder);
    m_kept = std::move(listing);
}
