#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QList>
#include <QPair>
#include <QUrl>

#include <chrono>
#include <stdexcept>
#include <stop_token>

class QNetworkAccessManager;

struct HttpResponse
{
    int status = 0;
    QByteArray contentType;
    QByteArray body;
};

// A request that got no HTTP answer, or an answer the caller cannot use. The text never holds the
// request's address, which may carry a key.
class NetworkError : public std::runtime_error
{
public:
    // Transport covers a stop request, which cancels; a request that ran out of time is TimedOut.
    enum class Kind { Transport, TimedOut, BadServerResponse };

    NetworkError(Kind kind, const QString &detail);
    Kind kind() const { return m_kind; }

private:
    Kind m_kind;
};

namespace Http {

// Far above any real JSON or XML answer of the services; a larger one is not read.
inline constexpr qint64 documentSizeLimit = 8 * 1024 * 1024;

struct Options
{
    // The longest time the transfer may go without progress before it fails.
    std::chrono::milliseconds timeout{60000};
    QList<QPair<QByteArray, QByteArray>> headers{};
    // A stop request aborts the transfer, which then fails as a transport error.
    std::stop_token stop{};
    // A body larger than this many bytes is abandoned with a NetworkError.
    qint64 maxBodySize = documentSizeLimit;
    // The longest the whole request may take, however steadily the answer comes: a server that
    // sends a byte now and then never lets the timeout above run out.
    std::chrono::milliseconds deadline{120000};
};
// Pass Options to a co_awaited get() as a named variable: GCC 12 destroys a braced temporary in a
// co_await expression twice, which a stop token's shared state does not survive.

// The one network access of the process; main thread only.
QNetworkAccessManager &manager();

// A GET that answers with any HTTP status; a transfer that fails, stalls, runs past its deadline
// or its size limit throws NetworkError.
QCoro::Task<HttpResponse> get(QUrl url, Options options);

// Every request's deadline is at most this long from now on; tests shorten it so that a trickling
// answer fails at once.
void setLongestDeadline(std::chrono::milliseconds longest);

// A query value encoded as URL components encode it: commas, colons and slashes stay as they are.
QByteArray encodeQueryValue(const QString &value);

// True for an http or https URL with a host: the only addresses the network layer is given.
bool isWebAddress(const QUrl &url);

// Appends "name=value" to an encoded query, both encoded as above.
void appendQueryItem(QByteArray &query, const QString &name, const QString &value);

// The address with an encoded query put in as it stands.
QUrl withQuery(QUrl url, const QByteArray &query);

} // namespace Http
