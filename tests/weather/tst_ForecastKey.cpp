// The forecast requests of a program packaged with a key. The key is read once per process,
// so this test has a process of its own.
#include "MemorySettingsStore.h"
#include "TestHttpServer.h"
#include "TestSupport.h"
#include "platform/Http.h"
#include "platform/PackagedData.h"
#include "platform/Platform.h"
#include "weather/WeatherService.h"

#include <QFile>
#include <QTemporaryDir>

// The packaged key file lives in a temporary directory that lasts as long as the test object, and
// so through the whole process.
class TestForecastKey : public QObject
{
    Q_OBJECT

    QTemporaryDir m_packaged;

private Q_SLOTS:
    void initTestCase()
    {
        // Written before PackagedData is installed, so it is on disk before anything first reads
        // the key.
        QFile key(m_packaged.filePath(QStringLiteral("OpenMeteoAPIKey")));
        QVERIFY(key.open(QIODevice::WriteOnly));
        // Surrounded by spaces and a tab, with a newline inside the trailing blanks.
        key.write(" \tsecret+k3y/42\n ");
        key.close();
        installFakes();
        // Packaged data is installed only after installFakes, so the fakes don't replace it.
        Platform::setPackagedData(std::make_unique<PackagedData>(m_packaged.path()));
    }

    void keyGoesToTheCommercialHostAndNeverIntoErrors()
    {
        TestHttpServer publicHost;
        TestHttpServer commercialHost;
        SettingsStore &settings = Platform::settings();
        // The local public host stands in for the provider's domain.
        settings.setValue(QStringLiteral("forecastBaseURL"), publicHost.baseUrl().toString());
        settings.setValue(QStringLiteral("forecastProviderDomain"), QStringLiteral("127.0.0.1"));
        settings.setValue(QStringLiteral("commercialForecastBaseURL"), commercialHost.baseUrl().toString());
        // The commercial host fails every forecast request, which is what makes the fetch throw.
        commercialHost.reply(QStringLiteral("/v1/forecast"), {500, "text/plain", "no"});

        // The leading blanks and the final space are gone, but the newline before that space stays
        // part of the key.
        QCOMPARE(WeatherService::configuredAPIKey(), std::optional<QString>(QStringLiteral("secret+k3y/42\n")));
        try {
            finish(WeatherService::fetchMinutely(48.8566, 2.3522));
            QFAIL("expected a failure");
        } catch (const NetworkError &e) {
            // The error message must not contain any part of the key.
            QVERIFY(!QString::fromUtf8(e.what()).contains(u"k3y"));
        }
        QVERIFY(publicHost.requests().isEmpty());
        // Three attempts in all, each sent to the commercial host only.
        QCOMPARE(commercialHost.requests().size(), 3);
        // In the query, the plus and slash are sent as they are, while the kept newline goes out
        // as %0A.
        QCOMPARE(commercialHost.requests().value(0).target,
                 QByteArray("/v1/forecast?latitude=48.8566&longitude=2.3522&timeformat=unixtime"
                            "&minutely_15=precipitation,weather_code,wind_gusts_10m&forecast_minutely_15=17"
                            "&apikey=secret+k3y/42%0A"));
    }
};

PELMORA_TEST_MAIN(QCoreApplication, TestForecastKey)
#include "tst_ForecastKey.moc"
