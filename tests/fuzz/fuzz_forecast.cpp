// The forecast service's answer.

#include "FuzzTarget.h"

#include "weather/ForecastDecoding.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray body = fuzzInput(data, size);
    Overview overview;
    try {
        overview = ForecastDecoding::decodeForecast(body);
    } catch (const DecodeError &) {
        return 0;
    }
    // A day is dated at a midnight near its time: the place's offset and this computer's are
    // less than a day each.
    const QJsonArray times = QJsonDocument::fromJson(body)["daily"]["time"].toArray();
    for (qsizetype i = 0; i < overview.days.size(); ++i) {
        const double time = times[i].toDouble();
        // Years 1970 to 2286, so that the comparison itself stays exact.
        if (time < 0 || time > 1e10)
            continue;
        const double distance = std::abs(double(overview.days[i].date.toSecsSinceEpoch()) - time);
        fuzzCheck(distance <= 3 * 86400, "a day is dated near its time");
    }
    return 0;
}
