/*
 * Fetches a small JSON release feed over HTTP, turns the answer into a Result with read, and shows
 * it in one message box at a time. run refuses a second check while one is in flight, runTask
 * awaits check and hands the Result to tell, and tell replaces any notice still open.
 */
#include "UpdateCheck.h"

#include "platform/Endpoints.h"
#include "platform/Http.h"

#include <QDesktopServices>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMessageBox>
#include <QPushButton>
#include <QVersionNumber>

namespace {

constexpr auto feedTimeout = std::chrono::seconds(15);
constexpr qint64 largestFeed = 64 * 1024;
// Longer is no version number a release would carry.
constexpr qsizetype longestVersion = 32;

} // namespace

UpdateCheck::UpdateCheck(QObject *parent)
    : QObject(parent)
    , m_open([](const QUrl &page) { QDesktopServices::openUrl(page); })
{
}

UpdateCheck::Result UpdateCheck::read(const QByteArray &feed, const QString &installedVersion)
{
    // Invalid JSON or a non-object gives an empty object, so both fields read as empty and the
    // check fails.
    const QJsonObject release = QJsonDocument::fromJson(feed).object();
    const QUrl page(release.value(QLatin1String("url")).toString(), QUrl::StrictMode);
    // The number alone, as parsed: whatever the feed writes after it is never shown.
    const QVersionNumber latest = QVersionNumber::fromString(release.value(QLatin1String("version")).toString());
    const QString version = latest.toString();
    // Returning {} yields Kind::Failed with no version or page.
    if (latest.isNull() || version.size() > longestVersion || !Http::isWebAddress(page))
        return {};
    // Numbers compare segment by segment, so 1.10.0 is newer than 1.9.2; an equal or older feed
    // counts as up to date.
    const bool newer = QVersionNumber::compare(latest, QVersionNumber::fromString(installedVersion)) > 0;
    return {newer ? Result::Kind::Newer : Result::Kind::UpToDate, version, page};
}

QCoro::Task<UpdateCheck::Result> UpdateCheck::check(QString installedVersion)
{
    const QUrl feed = Endpoints::updateFeed();
    if (feed.isEmpty())
        co_return Result{Result::Kind::NoFeed, {}, {}};
    Http::Options options;
    options.timeout = feedTimeout;
    options.maxBodySize = largestFeed;
    try {
        const HttpResponse response = co_await Http::get(feed, options);
        if (response.status < 200 || response.status > 299)
            co_return Result{};
        co_return read(response.body, installedVersion);
    } catch (const NetworkError &) {
        co_return Result{};
    }
}

QString UpdateCheck::message(const Result &result, const QString &installedVersion)
{
    switch (result.kind) {
    case Result::Kind::NoFeed:
        return QStringLiteral("Updates for Pelmora come with its package: your system's software updates bring new versions.");
    case Result::Kind::UpToDate:
        return QStringLiteral("Pelmora %1 is up to date.").arg(installedVersion);
    case Result::Kind::Newer:
        return QStringLiteral("Pelmora %1 is available. You have %2.").arg(result.version, installedVersion);
    case Result::Kind::Failed:
        break;
    }
    return QStringLiteral("Couldn't check for updates. Try again later.");
}

void UpdateCheck::run()
{
    if (m_running)
        return;
    // The task is started but not awaited; it clears m_running itself when the check ends.
    runTask();
}

QCoro::Task<> UpdateCheck::runTask()
{
    m_running = true;
    // The object may be destroyed while the request is pending, so after the await nothing of it
    // is touched unless the pointer is still set.
    const QPointer<UpdateCheck> self(this);
    const Result result = co_await check(QStringLiteral(PELMORA_VERSION));
    if (!self)
        co_return;
    m_running = false;
    tell(result);
    Q_EMIT finished();
}

void UpdateCheck::tell(const Result &result)
{
    // m_notice turns null once a closed notice deletes itself, so this removes only a notice still
    // open, keeping at most one.
    delete m_notice;
    m_notice = new QMessageBox(QMessageBox::Information, QStringLiteral("Pelmora"),
                               message(result, QStringLiteral(PELMORA_VERSION)), QMessageBox::Close);
    m_notice->setObjectName(QStringLiteral("updateNotice"));
    // The version comes from the feed: never read as markup.
    m_notice->setTextFormat(Qt::PlainText);
    m_notice->setAttribute(Qt::WA_DeleteOnClose);
    if (result.kind == Result::Kind::Newer) {
        QPushButton *open = m_notice->addButton(QStringLiteral("Open Release Page"), QMessageBox::AcceptRole);
        open->setObjectName(QStringLiteral("openReleasePage"));
        // The page is captured by value, and the connection ends along with this object.
        connect(open, &QPushButton::clicked, this, [this, page = result.page] { m_open(page); });
    }
    m_notice->show();
    m_notice->raise();
    m_notice->activateWindow();
}
