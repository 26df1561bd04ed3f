/*
 * Tests WeatherLine, the one-line summary the column shows in Simple mode: a status, or else the
 * reading, place, temperature, condition, high/low and rain. The texts cases set up the model and
 * settings before building the line and compare the labels it shows. Other tests check that the
 * line follows model changes, the setting and the shared minute tick. They also check that the
 * condition symbol's rendering follows the text look, and that when short of room the labels
 * shrink one after another in cutOrder, so the reading keeps its full width.
 */
#include "FakeClock.h"
#include "UiFixture.h"
#include "model/WeatherModel.h"
#include "views/LineLabel.h"
#include "views/MinuteTicker.h"
#include "views/WeatherLine.h"

#include <QApplication>
#include <QLabel>
#include <QLayout>

namespace {

// Every label the line can show. isVisibleTo(&line) lets shownTexts work before the line itself is
// shown.
const QStringList lineNames{u"weatherLineStatus"_qs, u"weatherLineReading"_qs, u"weatherLinePlace"_qs,
                            u"weatherLineTemperature"_qs, u"weatherLineCondition"_qs, u"weatherLineHighLow"_qs,
                            u"weatherLineRain"_qs};

// The texts on show, by name.
QVariantMap shownTexts(const WeatherLine &line)
{
    QVariantMap texts;
    for (const QString &name : lineNames) {
        auto *label = UiFixture::child<LineLabel>(line, name);
        if (label->isVisibleTo(&line))
            texts.insert(name, label->text());
    }
    return texts;
}

// The line's texts in the order they give way when it is short of room.
const QStringList cutOrder{u"weatherLinePlace"_qs, u"weatherLineCondition"_qs, u"weatherLineRain"_qs,
                           u"weatherLineHighLow"_qs, u"weatherLineTemperature"_qs, u"weatherLineReading"_qs};

} // namespace

class TestWeatherLine : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void texts_data()
    {
        QTest::addColumn<bool>("forecast");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("place");
        QTest::addColumn<QString>("bigReading");
        QTest::addColumn<bool>("days");
        QTest::addColumn<bool>("rain");
        QTest::addColumn<QVariantMap>("shown");

        // 11.4 °C in Fahrenheit, today's 13.5 and 5.2 °C, and the fixture's quarter hours.
        const QVariantMap full{{u"weatherLineReading"_qs, u"53°"_qs},
                               {u"weatherLinePlace"_qs, u"Berlin"_qs},
                               {u"weatherLineCondition"_qs, u"Cloudy"_qs},
                               {u"weatherLineHighLow"_qs, u"H 56°  L 41°"_qs},
                               {u"weatherLineRain"_qs, u"Rain starts in about 45 minutes."_qs}};
        // A row's expectation: the full set of texts minus one label.
        const auto without = [&](const QString &name) {
            QVariantMap texts = full;
            texts.remove(name);
            return texts;
        };
        // With the time as the reading, the temperature moves to a label of its own.
        QVariantMap time = full;
        time.insert(u"weatherLineReading"_qs, u"10:15\u202FAM"_qs);
        time.insert(u"weatherLineTemperature"_qs, u"53°"_qs);
        // An empty place still shows its label, with an empty text.
        QVariantMap nowhere = full;
        nowhere.insert(u"weatherLinePlace"_qs, QString());

        // With no forecast and no status, only a loading status shows.
        QTest::newRow("no forecast, no status") << false << QString() << u"Berlin"_qs << u"temperature"_qs << true << true
                                                << QVariantMap{{u"weatherLineStatus"_qs, u"Loading the weather…"_qs}};
        QTest::newRow("no forecast, failed") << false << u"Couldn't load the weather. Trying again soon."_qs << u"Berlin"_qs
                                             << u"temperature"_qs << true << true
                                             << QVariantMap{{u"weatherLineStatus"_qs, u"Couldn't load the weather. Trying again soon."_qs}};
        // A status such as "Updated" is not shown while there is a forecast.
        QTest::newRow("temperature") << true << u"Updated"_qs << u"Berlin"_qs << u"temperature"_qs << true << true << full;
        QTest::newRow("time") << true << QString() << u"Berlin"_qs << u"time"_qs << true << true << time;
        // An unrecognised reading, such as capitalised "Time", falls back to the temperature.
        QTest::newRow("unknown reading") << true << QString() << u"Berlin"_qs << u"Time"_qs << true << true << full;
        QTest::newRow("no days") << true << QString() << u"Berlin"_qs << u"temperature"_qs << false << true
                                 << without(u"weatherLineHighLow"_qs);
        QTest::newRow("no rain line") << true << QString() << u"Berlin"_qs << u"temperature"_qs << true << false
                                      << without(u"weatherLineRain"_qs);
        QTest::newRow("empty place") << true << QString() << QString() << u"temperature"_qs << true << true << nowhere;
    }

    void texts()
    {
        QFETCH(bool, forecast);
        QFETCH(QString, status);
        QFETCH(QString, place);
        QFETCH(QString, bigReading);
        QFETCH(bool, days);
        QFETCH(bool, rain);
        QFETCH(QVariantMap, shown);
        UiFixture ui;
        WeatherModel &model = ui.model();
        // The model and settings are configured before the line is built, so the line's first
        // state is what is checked.
        ui.settings().setValue(Keys::bigReading, bigReading);
        model.setStatus(status);
        model.setPlace(place);
        if (!forecast)
            model.setOverview(std::nullopt);
        else if (!days) {
            Overview overview = *model.overview();
            overview.days.clear();
            model.setOverview(overview);
        }
        if (!rain)
            model.setSlots({});

        WeatherLine line(model, ui.settings());
        QCOMPARE(shownTexts(line), shown);
        if (forecast) {
            // The place keeps its symbol, even with no name.
            QVERIFY(UiFixture::child<QLabel>(line, u"weatherLinePlaceSymbol"_qs)->isVisibleTo(&line));
            // The fixture's cloudy condition maps to the cloud.fill symbol.
            QCOMPARE(UiFixture::child<QLabel>(line, u"weatherLineConditionSymbol"_qs)->property("symbol").toString(), u"cloud.fill"_qs);
        }
    }

    // The model, the setting and the minute each redraw the line.
    void follows()
    {
        UiFixture ui;
        WeatherLine line(ui.model(), ui.settings());
        ui.settings().setValue(Keys::bigReading, u"time"_qs);
        QCOMPARE(UiFixture::child<LineLabel>(line, u"weatherLineReading"_qs)->text(), u"10:15\u202FAM"_qs);
        // Advancing the fake clock alone is not checked; emitting minuteStarted on the shared
        // ticker is what moves the reading from 10:15 to 10:16.
        ui.fakes.clock->advance(std::chrono::minutes(1));
        Q_EMIT MinuteTicker::shared().minuteStarted();
        QCOMPARE(UiFixture::child<LineLabel>(line, u"weatherLineReading"_qs)->text(), u"10:16\u202FAM"_qs);
        ui.model().setPlace(u"Potsdam"_qs);
        QCOMPARE(UiFixture::child<LineLabel>(line, u"weatherLinePlace"_qs)->text(), u"Potsdam"_qs);
        ui.model().setOverview(std::nullopt);
        // Clearing the overview replaces every text with the findingYou status.
        QCOMPARE(shownTexts(line), (QVariantMap{{u"weatherLineStatus"_qs, WeatherModel::findingYouStatus}}));
    }

    // Only the text look changes, not the weather.
    void conditionSymbolFollowsTheLook()
    {
        UiFixture ui;
        WeatherLine line(ui.model(), ui.settings());
        auto *symbol = UiFixture::child<QLabel>(line, u"weatherLineConditionSymbol"_qs);
        // Light text draws the symbol hierarchical and dark text multicolor. In auto, the model's
        // brightness decides, and 0.9 gives the same as light.
        ui.model().settings().setValue(Keys::textLook, u"light"_qs);
        QCOMPARE(symbol->property("rendering").toString(), u"hierarchical"_qs);
        ui.model().settings().setValue(Keys::textLook, u"dark"_qs);
        QCOMPARE(symbol->property("rendering").toString(), u"multicolor"_qs);
        ui.model().settings().setValue(Keys::textLook, u"auto"_qs);
        ui.model().setBrightness(0.9);
        QCOMPARE(symbol->property("rendering").toString(), u"hierarchical"_qs);
    }

    // Short of room the place gives way first, then the condition, and the reading last; a text
    // is cut only once every one before it is down to its ellipsis.
    void theReadingIsCutLast_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("bigReading");
        // From 320 to 760 pixels, with each big reading.
        for (const int width : {320, 420, 520, 640, 760})
            for (const QString &reading : {u"temperature"_qs, u"time"_qs})
                QTest::addRow("%d, %s", width, qPrintable(reading)) << width << reading;
    }
    void theReadingIsCutLast()
    {
        QFETCH(int, width);
        QFETCH(QString, bigReading);
        UiFixture ui;
        ui.settings().setValue(Keys::bigReading, bigReading);
        ui.model().setPlace(u"Llanfairpwllgwyngyllgogerychwyrndrobwllllantysiliogogogoch, Anglesey"_qs);
        Overview overview = *ui.model().overview();
        overview.current.weatherCode = 95;
        ui.model().setOverview(overview);
        WeatherLine line(ui.model(), ui.settings());
        // The height is the line's sizeHint, so only the width limits the texts.
        line.resize(width, line.sizeHint().height());
        line.show();
        QVERIFY(QTest::qWaitForWindowExposed(&line));

        // Stays true only while every earlier visible label is down to its minimumSizeHint. A
        // later label narrower than its hint fails if an earlier one still had room to give.
        bool earlierAtLeast = true;
        for (const QString &name : cutOrder) {
            auto *label = UiFixture::child<LineLabel>(line, name);
            if (!label->isVisibleTo(&line))
                continue;
            if (label->width() < label->sizeHint().width())
                QVERIFY2(earlierAtLeast, qPrintable(name + u" is cut before an earlier text is"_qs));
            earlierAtLeast = earlierAtLeast && label->width() == label->minimumSizeHint().width();
            // Each label's right edge must lie within the line's width.
            QVERIFY2(label->mapTo(&line, QPoint(label->width(), 0)).x() <= width, qPrintable(name));
        }
        auto *reading = UiFixture::child<LineLabel>(line, u"weatherLineReading"_qs);
        QCOMPARE(reading->width(), reading->sizeHint().width());
        // Narrow enough, the place is down to its ellipsis before anything else is cut.
        if (width <= 520)
            QCOMPARE(UiFixture::child<LineLabel>(line, u"weatherLinePlace"_qs)->width(),
                     UiFixture::child<LineLabel>(line, u"weatherLinePlace"_qs)->minimumSizeHint().width());
    }

    // Short of room, the texts are cut on their one line; nothing wraps or spills over.
    void longTextsAreCutOnOneLine()
    {
        UiFixture ui;
        ui.model().setPlace(u"Llanfairpwllgwyngyllgogerychwyrndrobwllllantysiliogogogoch, Anglesey, Wales"_qs);
        WeatherLine line(ui.model(), ui.settings());
        line.resize(520, line.sizeHint().height());
        line.show();
        QVERIFY(QTest::qWaitForWindowExposed(&line));
        auto *place = UiFixture::child<LineLabel>(line, u"weatherLinePlace"_qs);
        auto *rain = UiFixture::child<LineLabel>(line, u"weatherLineRain"_qs);
        // The place must be cut yet stay one text line high, and the line keeps its own hint
        // height, so nothing wraps onto a second line.
        const int lineHeight = place->sizeHint().height();
        QVERIFY(place->width() < place->sizeHint().width());
        QCOMPARE(place->height(), lineHeight);
        QVERIFY(rain->mapTo(&line, QPoint(rain->width(), 0)).x() <= 520);
        QCOMPARE(line.height(), line.sizeHint().height());
    }
};

PELMORA_TEST_MAIN(QApplication, TestWeatherLine)
#include "tst_WeatherLine.moc"
