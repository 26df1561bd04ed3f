// Memory held while a service floods the program: a local server sends 100 MB as fast as it can,
// with a declared length and without one, in answer to each of the seven requests. For each, the
// resident memory before the request and its peak during it. Targets: a peak within 40 MB of the
// figure before for the JSON and XML answers and the radar tile, within 64 + 40 MB for a picture.
// Then a whole picture of 60 MB, just under its limit, which is to be held once.
#include "FakeClock.h"
#include "MemorySettingsStore.h"
#include "ProcessFigures.h"
#include "TestSupport.h"
#include "pictures/ImageCache.h"
#include "pictures/MapLargeBlocks.h"
#include "platform/OnlineGeocoder.h"
#include "weather/NOAARadar.h"
#include "weather/WeatherService.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QImage>
#include <QMutex>
#include <QUrl>

#include <arpa/inet.h>
#include <malloc.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <functional>
#include <optional>
#include <thread>
#include <vector>

namespace {

// What the server sends: a head, a block repeated, a tail. Only the block is held once, so that a
// body of any length costs the server no memory.
struct Body
{
    QByteArray head;
    QByteArray block;
    qint64 blocks = 0;
    QByteArray tail;
    bool declareLength = true;

    qint64 size() const { return head.size() + block.size() * blocks + tail.size(); }
};

// 100 MB of spaces.
Body flood(bool declareLength)
{
    return {{}, QByteArray(64 * 1024, ' '), 1600, {}, declareLength};
}

// A whole picture of about `size` bytes: the JPEG with application segments of a kind no reader
// keeps (APP15) after its start marker, so that what is measured is the download.
Body paddedPicture(const QByteArray &jpeg, qint64 size)
{
    // Each segment holds its marker, a 16-bit length that counts itself, and 65533 bytes.
    const QByteArray segment = QByteArray("\xFF\xEF\xFF\xFF", 4) + QByteArray(65533, 'x');
    return {jpeg.left(2), segment, size / segment.size(), jpeg.mid(2), false};
}

// An HTTP server on threads of its own that answers every request with its body sent as fast as
// the client takes it, except those its `small` function answers with a short XML document.
class BodyServer
{
public:
    BodyServer()
    {
        m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (::bind(m_listener, reinterpret_cast<sockaddr *>(&address), length) != 0 || ::listen(m_listener, 16) != 0
            || ::getsockname(m_listener, reinterpret_cast<sockaddr *>(&address), &length) != 0)
            qFatal("the benchmark's server cannot listen");
        m_port = ntohs(address.sin_port);
        m_acceptor = std::thread([this] { acceptAll(); });
    }

    ~BodyServer()
    {
        m_stopping = true;
        ::shutdown(m_listener, SHUT_RDWR);
        m_acceptor.join();
        ::close(m_listener);
        for (std::thread &connection : m_connections)
            connection.join();
    }

    QUrl baseUrl() const { return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(m_port)); }

    void serve(const Body &body, std::function<std::optional<QByteArray>(const QByteArray &target)> small = {})
    {
        const QMutexLocker lock(&m_mutex);
        m_body = body;
        m_small = std::move(small);
    }

private:
    void acceptAll()
    {
        while (!m_stopping) {
            const int client = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
            if (client >= 0)
                m_connections.emplace_back([this, client] { answer(client); });
        }
    }

    void answer(int client)
    {
        QByteArray request;
        char piece[4096];
        while (!request.contains("\r\n\r\n")) {
            const ssize_t got = ::recv(client, piece, sizeof piece, 0);
            if (got <= 0) {
                ::close(client);
                return;
            }
            request.append(piece, got);
        }
        const QByteArray target = request.left(request.indexOf('\r')).split(' ').value(1);
        Body body;
        std::optional<QByteArray> small;
        {
            const QMutexLocker lock(&m_mutex);
            body = m_body;
            if (m_small)
                small = m_small(target);
        }
        if (small) {
            sendAll(client, "HTTP/1.1 200 OK\r\nContent-Type: text/xml\r\nConnection: close\r\nContent-Length: "
                                + QByteArray::number(small->size()) + "\r\n\r\n" + *small);
        } else {
            QByteArray head = "HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\nConnection: close\r\n";
            if (body.declareLength)
                head += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
            bool open = sendAll(client, head + "\r\n" + body.head);
            for (qint64 i = 0; open && i < body.blocks; ++i)
                open = sendAll(client, body.block);
            if (open)
                sendAll(client, body.tail);
        }
        ::close(client);
    }

    static bool sendAll(int client, const QByteArray &data)
    {
        for (qsizetype sent = 0; sent < data.size();) {
            const ssize_t n = ::send(client, data.constData() + sent, size_t(data.size() - sent), MSG_NOSIGNAL);
            if (n <= 0)
                return false;
            sent += n;
        }
        return true;
    }

    int m_listener = -1;
    quint16 m_port = 0;
    std::atomic<bool> m_stopping{false};
    std::thread m_acceptor;
    // Touched by the acceptor alone until it has stopped.
    std::vector<std::thread> m_connections;
    QMutex m_mutex;
    Body m_body;
    std::function<std::optional<QByteArray>(const QByteArray &)> m_small;
};

// Runs a request to its end; what it comes to does not matter here.
template<typename T>
void run(QCoro::Task<T> task)
{
    try {
        finish(std::move(task));
    } catch (const std::exception &) {
    }
}

} // namespace

class BenchOversizedAnswers : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void floodedRequests()
    {
        // As the program does before its first picture.
        mapLargeBlocksOnTheirOwn();
        const Fakes fakes = installFakes();
        BodyServer server;
        for (const char *key : {"forecastBaseURL", "geocodingBaseURL", "reverseGeocodingBaseURL", "radarBaseURL"})
            fakes.settings->setValue(QString::fromLatin1(key), server.baseUrl().toString());
        // The capabilities that the tile request reads first: a frame ten minutes old.
        const QByteArray capabilities = "<WMS_Capabilities><Capability><Layer><Dimension name=\"time\">"
            + fakes.clock->now().addSecs(-600).toUTC().toString(Qt::ISODateWithMs).toUtf8()
            + "</Dimension></Layer></Capability></WMS_Capabilities>";
        const auto capabilitiesOnly = [capabilities](const QByteArray &target) -> std::optional<QByteArray> {
            if (target.contains("request=GetCapabilities"))
                return capabilities;
            return std::nullopt;
        };

        qint64 pictureId = 0;
        const auto picture = [&] {
            Painting work;
            work.id = ++pictureId;
            work.url = server.baseUrl().resolved(QUrl(QStringLiteral("/art/picture.jpg")));
            return !finish(loadImage(work)).isNull();
        };
        const QList<std::pair<const char *, std::function<void()>>> requests{
            {"forecast (JSON)", [] { run(WeatherService::fetchForecast(52.52, 13.405)); }},
            {"quarter hours (JSON)", [] { run(WeatherService::fetchMinutely(52.52, 13.405)); }},
            {"geocoding (JSON)", [] { run(OnlineGeocoder().geocode(QStringLiteral("Paris"))); }},
            {"reverse geocoding (JSON)", [] { run(OnlineGeocoder().reverseGeocode({52.52, 13.405})); }},
            {"radar capabilities (XML)", [] { run(NOAARadar::fetchRadarTimes(QStringLiteral("conus"))); }},
            {"radar tile", [] { run(NOAARadar::isRainingNow(40.7128, -74.006)); }},
            {"picture", [&] { picture(); }},
        };

        // Once, so that the network's own first use does not count.
        server.serve(flood(false), capabilitiesOnly);
        run(NOAARadar::fetchRadarTimes(QStringLiteral("conus")));

        const auto measure = [](const char *name, const char *length, const std::function<void()> &request) {
            // The replies of the request before.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            malloc_trim(0);
            const double before = memoryMB("VmRSS");
            resetPeakMemory();
            request();
            const double peak = memoryMB("VmHWM");
            qInfo("%-26s %-9s %6.1f MB %6.1f MB %6.1f MB", name, length, before, peak, peak - before);
        };
        qInfo("%-26s %-9s %9s %9s %9s", "request (100 MB answer)", "length", "before", "peak", "growth");
        for (const auto &[name, request] : requests) {
            for (const bool declared : {true, false}) {
                const bool tile = QByteArrayView(name) == "radar tile";
                server.serve(flood(declared), tile ? std::function(capabilitiesOnly) : nullptr);
                measure(name, declared ? "declared" : "counted", request);
            }
        }

        // A whole picture just under its limit is held once, however it comes.
        QImage image(800, 600, QImage::Format_RGB32);
        image.fill(QColor(90, 140, 60));
        QByteArray jpeg;
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "JPEG");
        for (const bool declared : {true, false}) {
            Body body = paddedPicture(jpeg, 60 * 1024 * 1024);
            body.declareLength = declared;
            server.serve(body);
            measure("picture of 60 MB, read", declared ? "declared" : "counted", [&] {
                if (!picture())
                    qWarning("the picture of 60 MB did not load");
            });
        }
    }
};

PELMORA_TEST_MAIN(QCoreApplication, BenchOversizedAnswers)
#include "bench_oversized_answers.moc"
