// The display functions run on every redraw: the hourly strip alone formats 24 hours and
// temperatures, and the world clocks redraw every minute.
#include "MemorySettingsStore.h"
#include "TestSupport.h"
#include "UiFixture.h"
#include "views/ContentView.h"
#include "views/Fonts.h"
#include "display/Formatting.h"
#include "display/LocaleSource.h"
#include "views/MinuteTicker.h"
#include "views/WorldClocks.h"
#include "model/StoredSettings.h"

#include <QApplication>
#include <QTimeZone>

class BenchDisplay : public QObject
{
    Q_OBJECT

    const QDateTime m_date = QDateTime(QDate(2026, 6, 15), QTime(15, 5), Qt::UTC);

private Q_SLOTS:
    void initTestCase()
    {
        registerFonts();
        LocaleSource::setCurrent(LocaleSource({{u"LANG"_qs, QStringLiteral("en_US")}}));
    }

    void temperature()
    {
        QBENCHMARK {
            temperatureString(21.4);
        }
    }

    void hour()
    {
        QBENCHMARK {
            hourLabel(m_date);
        }
    }

    void clockTime()
    {
        const QTimeZone tokyo("Asia/Tokyo");
        QBENCHMARK {
            shortTimeRuns(m_date, tokyo);
        }
    }

    void sixWorldClocks()
    {
        const Fakes fakes = installFakes();
        fakes.stored->setValue(Keys::worldClocks,
            QStringLiteral("Europe/Paris,Asia/Tokyo,America/New_York,Asia/Kolkata,Europe/London,Australia/Sydney"));
        WorldClocks clocks(*fakes.stored);
        clocks.setRoom(QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
        // A new minute: every time is drawn again.
        QBENCHMARK {
            Q_EMIT MinuteTicker::shared().minuteStarted();
        }
    }

    // One frame of the main view as a user sees it: the big reading, today's line, six clocks and
    // the next hours, painted whole.
    void mainViewRedraw_data()
    {
        QTest::addColumn<QString>("reading");
        QTest::newRow("temperature") << QStringLiteral("temperature");
        QTest::newRow("time") << QStringLiteral("time");
    }
    void mainViewRedraw()
    {
        QFETCH(QString, reading);
        UiFixture ui;
        ui.showPicture(7, QColor(60, 70, 90));
        ui.settings().setValue(Keys::bigReading, reading);
        ui.settings().setValue(Keys::worldClocks,
            QStringLiteral("Europe/Paris,Asia/Tokyo,America/New_York,Asia/Kolkata,Europe/London,Australia/Sydney"));
        ContentView view(ui.model(), ui.settings(), {}, {});
        view.resize(1920, 1080);
        view.show();
        QCoreApplication::processEvents();
        QBENCHMARK {
            view.grab();
        }
    }
};

PELMORA_TEST_MAIN(QApplication, BenchDisplay)
#include "bench_display.moc"
