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
    enum class Kind { Transport, BadServerResponse };

    NetworkError(Kind kind, const QString &detail);
    Kind kind() const { return m_kind; }

private:
    Kind m_kind;
};

namespace Http {

struct Options
{
    // The longest time the transfer may go without progress before it fails.
    std::chrono::milliseconds timeout{60000};
    QList<QPair<QByteArray, QByteArray>> headers;
    // A stop request aborts the transfer, which then fails as a transport error.
    std::stop_token stop{};
};
// Pass Options to a co_awaited get() as a named variable: GCC 12 destroys a braced temporary in a
// co_await expression twice, which a stop token's shared state does not survive.

// The one network access of the process; main thread only.
QNetworkAccessManager &manager();

// A GET that answers with any HTTP status; a transfer that fails or stalls throws NetworkError.
QCoro::Task<HttpResponse> get(QUrl url, Options options);

// A query value encoded as URL components encode it: commas, colons and slashes stay as they are.
QByteArray encodeQueryValue(const QString &value);

// True for an http or https URL with a host: the only addresses the network layer is given.
bool isWebAddress(const QUrl &url);

// Appends "name=value" to an encoded query, both encoded as above.
void appendQueryItem(QByteArray &query, const QString &name, const QString &value);

// The address with an encoded query put in as it stands.
QUrl withQuery(QUrl url, const QByteArray &query);

} // namespace Http
