/*
 * Sets up what the benchmarks run against and gives them two ways to run Qt's event loop. The
 * constructor fills the local server with four generated paintings and a forecast handler, points
 * the service settings at that server, and sets the real clock and face detector. waitUntil and
 * idleFor each run a nested QEventLoop that a timer ends, so the caller's own waiting happens
 * inside that loop.
 */
#include "ServedSession.h"

#include "MemorySettingsStore.h"
#include "model/StoredSettings.h"
#include "pictures/MapLargeBlocks.h"
#include "platform/HaarFaceDetector.h"
#include "platform/Platform.h"
#include "platform/SystemClock.h"

#include <QEventLoop>
#include <QLinearGradient>
#include <QPainter>
#include <QTimer>

namespace {

// A painting's worth of detail: gradients and lines, 3200 pixels wide as the picture cache keeps it.
QImage painting(QColor from, QColor to)
{
    QImage image(3200, 2133, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, image.width(), image.height());
    gradient.setColorAt(0, from);
    gradient.setColorAt(1, to);
    painter.fillRect(image.rect(), gradient);
    painter.setPen(QColor(255, 255, 255, 90));
    // A line every 23 rows runs from (0, y) to (width, height − y), so the lines cross one another
    // over the gradient.
    for (int y = 0; y < image.height(); y += 23)
        painter.drawLine(0, y, image.width(), image.height() - y);
    return image;
}

} // namespace

ServedSession::ServedSession()
    : fakes(installFakes())
{
    // The program maps large blocks on their own before its first picture; so does the benchmark
    // before it paints its own, so that they leave no freed memory behind in the figures.
    mapLargeBlocksOnTheirOwn();
    Platform::setClock(std::make_unique<SystemClock>());
    Platform::setFaceDetector(std::make_unique<HaarFaceDetector>());

    const QList<std::pair<QColor, QColor>> colours{
        {Qt::darkBlue, Qt::yellow}, {Qt::darkGreen, Qt::white}, {Qt::darkRed, Qt::cyan}, {Qt::black, Qt::magenta}};
    // Id 1 gets colours[0] and is served as /1.jpg, and so on up to /4.jpg.
    for (int id = 1; id <= 4; ++id) {
        const QByteArray body = ServedCatalog::jpeg(painting(colours[id - 1].first, colours[id - 1].second));
        catalog.server.reply(QStringLiteral("/%1.jpg").arg(id), {200, "image/jpeg", body});
    }
    catalog.server.handle(QStringLiteral("/v1/forecast"), [](const TestHttpServer::Request &request) {
        // A request with a minutely_15 query item gets the quarter-hour fixture; every other
        // request gets forecast.json.
        const QString name = request.query.hasQueryItem(QStringLiteral("minutely_15")) ? QStringLiteral("minutely.json")
                                                                                       : QStringLiteral("forecast.json");
        return TestHttpServer::Reply{200, "application/json", fixture(name)};
    });
    // The forecast and radar base URLs all point at the local server.
    for (const char *key : {"forecastBaseURL", "commercialForecastBaseURL", "radarBaseURL"})
        fakes.settings->setValue(QString::fromLatin1(key), catalog.server.baseUrl().toString());
    fakes.stored->setValue(Keys::openAtLogin, false);
}

bool waitUntil(const std::function<bool()> &condition, int timeout)
{
    // When the condition already holds, this returns at once without running a loop.
    if (condition())
        return true;
    QEventLoop loop;
    QTimer check;
    check.setObjectName(QStringLiteral("benchmark"));
    check.setInterval(5);
    QObject::connect(&check, &QTimer::timeout, &loop, [&] {
        if (condition())
            loop.quit();
    });
    QTimer deadline;
    deadline.setObjectName(QStringLiteral("benchmark"));
    deadline.setSingleShot(true);
    // Whichever timer ends the loop first, the last check decides the result, so a condition met
    // right at the deadline still counts as true.
    QObject::connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
    check.start();
    deadline.start(timeout);
    loop.exec();
    return condition();
}

void idleFor(int milliseconds)
{
    QEventLoop loop;
    QTimer end;
    end.setObjectName(QStringLiteral("benchmark"));
    end.setSingleShot(true);
    QObject::connect(&end, &QTimer::timeout, &loop, &QEventLoop::quit);
    end.start(milliseconds);
    loop.exec();
}
