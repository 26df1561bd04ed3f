#include "Http.h"

#include <QCoreApplication>
#include <QCoroSignal>
#include <QMetaEnum>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>

#include <QScopeGuard>

#include <algorithm>
#include <memory>

NetworkError::NetworkError(Kind kind, const QString &detail)
    : std::runtime_error(detail.toStdString())
    , m_kind(kind)
{
}

namespace Http {

QNetworkAccessManager &manager()
{
    static QPointer<QNetworkAccessManager> shared;
    if (!shared)
        shared = new QNetworkAccessManager(QCoreApplication::instance());
    return *shared;
}

namespace {

std::chrono::milliseconds g_longestDeadline = std::chrono::milliseconds::max();

// Why the transfer was cut off before its end, when it was.
enum class CutOff { No, TimedOut, TooLarge };

// The most of the body Qt holds that was not read yet; the rest waits in the connection.
constexpr qint64 readBufferSize = 256 * 1024;

// What the signals of one transfer share with the request: it may outlive the request's frame.
struct Transfer
{
    // The first reason to cut the transfer off is the one reported.
    CutOff cutOff = CutOff::No;
    // The body as it comes, in the one buffer that is handed back.
    QByteArray body;
};

} // namespace

void setLongestDeadline(std::chrono::milliseconds longest)
{
    g_longestDeadline = longest;
}

QCoro::Task<HttpResponse> get(QUrl url, Options options)
{
    if (options.stop.stop_requested())
        throw NetworkError(NetworkError::Kind::Transport, QStringLiteral("network error: OperationCanceledError"));

    QNetworkRequest request(url);
    for (const auto &[name, value] : options.headers)
        request.setRawHeader(name, value);

    QNetworkReply *reply = manager().get(request);
    reply->setReadBufferSize(readBufferSize);
    // The coroutine may resume inside the reply's own abort(), so the reply goes later.
    const auto cleanup = qScopeGuard([reply] { reply->deleteLater(); });
    // The abort waits for the next turn of the event loop, so that whoever asked to stop is not
    // re-entered by this coroutine's end.
    const std::stop_callback abortOnStop(options.stop, [reply] {
        QMetaObject::invokeMethod(reply, &QNetworkReply::abort, Qt::QueuedConnection);
    });

    const auto transfer = std::make_shared<Transfer>();
    const auto cutOff = [reply, transfer](CutOff reason) {
        if (transfer->cutOff == CutOff::No) {
            transfer->cutOff = reason;
            // Never handed back: it goes now, not with the reply.
            transfer->body = QByteArray();
            reply->abort();
        }
    };
    const auto timeUp = [cutOff] { cutOff(CutOff::TimedOut); };

    // A transfer that goes quiet for the whole timeout is aborted; any progress restarts the wait.
    auto *watchdog = new QTimer(reply);
    watchdog->setSingleShot(true);
    watchdog->setInterval(options.timeout);
    QObject::connect(watchdog, &QTimer::timeout, reply, timeUp);
    QObject::connect(reply, &QNetworkReply::downloadProgress, watchdog, qOverload<>(&QTimer::start));
    QObject::connect(reply, &QNetworkReply::uploadProgress, watchdog, qOverload<>(&QTimer::start));
    watchdog->start();

    // The deadline runs from the start, whatever comes in.
    auto *deadline = new QTimer(reply);
    deadline->setSingleShot(true);
    deadline->setInterval(std::min(options.deadline, g_longestDeadline));
    QObject::connect(deadline, &QTimer::timeout, reply, timeUp);
    deadline->start();

    // An answer that declares a length past the limit is refused at its headers; one that declares
    // none is aborted the moment it passes the limit. Either way no more than the limit is held.
    const qint64 limit = options.maxBodySize;
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [reply, transfer, cutOff, limit] {
        bool declared = false;
        const qint64 length = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong(&declared);
        if (declared && length > limit)
            cutOff(CutOff::TooLarge);
        else if (declared)
            transfer->body.reserve(length);
    });
    const auto take = [reply, transfer, cutOff, limit] {
        const qint64 available = reply->bytesAvailable();
        if (transfer->cutOff != CutOff::No || available <= 0)
            return;
        QByteArray &body = transfer->body;
        if (body.size() + available > limit) {
            cutOff(CutOff::TooLarge);
            return;
        }
        const qsizetype start = body.size();
        body.resize(start + available);
        const qint64 read = reply->read(body.data() + start, available);
        body.resize(start + std::max<qint64>(read, 0));
    };
    QObject::connect(reply, &QNetworkReply::readyRead, reply, take);
    if (!reply->isFinished())
        co_await qCoro(reply, &QNetworkReply::finished);
    take();

    if (transfer->cutOff == CutOff::TooLarge)
        throw NetworkError(NetworkError::Kind::BadServerResponse, QStringLiteral("answer too large"));
    if (transfer->cutOff == CutOff::TimedOut || reply->error() == QNetworkReply::TimeoutError)
        throw NetworkError(NetworkError::Kind::TimedOut, QStringLiteral("network error: timed out"));

    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // Errors below 200 are the connection's own (refused, closed mid-body, proxy, cancelled);
    // the others only repeat an HTTP status, which the caller judges.
    const bool transportFailed = reply->error() != QNetworkReply::NoError && reply->error() < 200;
    if (!status.isValid() || transportFailed) {
        // Qt's own error text repeats the address, so only the error's name is kept.
        const char *name = QMetaEnum::fromType<QNetworkReply::NetworkError>().valueToKey(reply->error());
        throw NetworkError(NetworkError::Kind::Transport,
                           QStringLiteral("network error: %1").arg(QString::fromLatin1(name ? name : "unknown")));
    }

    HttpResponse response;
    response.status = status.toInt();
    response.contentType = reply->header(QNetworkRequest::ContentTypeHeader).toByteArray();
    response.body = std::move(transfer->body);
    co_return response;
}

QByteArray encodeQueryValue(const QString &value)
{
    // Everything a URL query allows, except the two characters that split items.
    return QUrl::toPercentEncoding(value, "!$'()*+,;:@/?");
}

bool isWebAddress(const QUrl &url)
{
    return url.isValid() && (url.scheme() == u"https" || url.scheme() == u"http") && !url.host().isEmpty();
}

void appendQueryItem(QByteArray &query, const QString &name, const QString &value)
{
    if (!query.isEmpty())
        query += '&';
    query += encodeQueryValue(name) + '=' + encodeQueryValue(value);
}

QUrl withQuery(QUrl url, const QByteArray &query)
{
    url.setQuery(QString::fromLatin1(query), QUrl::StrictMode);
    return url;
}

} // namespace Http
