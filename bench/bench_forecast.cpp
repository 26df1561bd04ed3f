// Decoding the forecast service's answers, which happens twice every refresh.
#include "TestSupport.h"
#include "weather/ForecastDecoding.h"

// Times both decoders on stored fixtures. Each fixture is read before QBENCHMARK, so only the
// decoding is timed, and each decode's result is dropped.
class BenchForecast : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void decodeForecast()
    {
        const QByteArray body = fixture(QStringLiteral("forecast.json"));
        QBENCHMARK {
            ForecastDecoding::decodeForecast(body);
        }
    }

    void decodeQuarterHours()
    {
        const QByteArray body = fixture(QStringLiteral("minutely.json"));
        QBENCHMARK {
            ForecastDecoding::decodeMinutely(body);
        }
    }
};

// A QCoreApplication is enough here, since decoding uses no widgets.
PELMORA_TEST_MAIN(QCoreApplication, BenchForecast)
#include "bench_forecast.moc"
