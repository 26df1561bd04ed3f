/*
 * Builds what every view test shares: the fakes, the fonts, a fixed zone, locale and formats, a
 * clock at the forecast fixture's time, and a model filled from the fixtures over the stored
 * settings. The members are built before the constructor body runs, so `m_previousLocale` and
 * `m_previousFormats` hold the settings from before this fixture, and the destructor puts them
 * back. The three `showPicture` overloads all end in the one that sets the painting, the image,
 * the styled image and the shown record together. `turnWheel` hit-tests the window first and then
 * delivers the wheel event as the window system would.
 */
#include "UiFixture.h"

#include "FakeClock.h"
#include "model/WeatherModel.h"
#include "views/Fonts.h"
#include "weather/ForecastDecoding.h"

#include <QApplication>
#include <QWheelEvent>
#include <QtTest/qtestspontaneevent.h>

namespace {

// The forecast fixture's own "current" time.
const QDateTime forecastTime = QDateTime::fromSecsSinceEpoch(1774001700, Qt::UTC);

} // namespace

UiFixture::UiFixture()
    : fakes(installFakes())
{
    // A function-local static runs its lambda only for the first fixture, so fonts are registered
    // once per test process however many fixtures are built.
    static const bool fontsRegistered = [] {
        registerFonts();
        return true;
    }();
    Q_UNUSED(fontsRegistered);
    setLocalTimeZone("UTC");
    QLocale::setDefault(QLocale(QStringLiteral("en_US")));
    LocaleSource::setCurrent(LocaleSource({{QStringLiteral("LANG"), QStringLiteral("en_US.UTF-8")}}));
    // The clock is set after the fakes exist, because `installFakes` supplies it. It stands at the
    // instant the forecast fixture treats as now, so views that compare times against now see the
    // fixture's data as current.
    fakes.clock->set(forecastTime);

    // The model takes the stored settings that `installFakes` put over the in-memory store, so
    // settings written by a test reach the model and the views.
    m_model = std::make_unique<WeatherModel>(*fakes.stored);
    m_model->setOverview(ForecastDecoding::decodeForecast(fixture(QStringLiteral("forecast.json"))));
    m_model->setSlots(ForecastDecoding::decodeMinutely(fixture(QStringLiteral("minutely.json"))));
    m_model->setPlace(QStringLiteral("Berlin"));
}

UiFixture::~UiFixture()
{
    QLocale::setDefault(m_previousLocale);
    LocaleSource::setCurrent(m_previousFormats);
}

StoredSettings &UiFixture::settings() const
{
    return *fakes.stored;
}

void UiFixture::showPicture()
{
    // A plain 160×120 image of one colour is enough for the picture operations to act.
    Painting painting;
    painting.id = 7;
    painting.title = QStringLiteral("Study 7");
    painting.url = QUrl(QStringLiteral("http://127.0.0.1:9/7.jpg"));
    QImage image(160, 120, QImage::Format_RGB32);
    image.fill(QColor(90, 110, 80));
    showPicture(painting, image);
}

void UiFixture::showPicture(const Painting &painting, const QImage &image)
{
    m_model->setPainting(painting);
    m_model->setImage(image);
    m_model->setStyled(image);
    // The shown record reuses the model's current focus and zoom, so showing a picture leaves them
    // where a test set them.
    m_model->setShown(WeatherModel::Shown{painting.id, image, m_model->focus(), m_model->zoom(), painting});
}

Painting UiFixture::painting(qint64 id, const QString &title)
{
    Painting painting;
    painting.id = id;
    painting.title = title;
    painting.artist = QStringLiteral("Anna Ancher");
    painting.date = QStringLiteral("1890");
    painting.url = QUrl(QStringLiteral("http://127.0.0.1:9/%1.jpg").arg(id));
    return painting;
}

void UiFixture::showPicture(qint64 id, const QColor &colour, const QString &title)
{
    QImage image(320, 200, QImage::Format_RGB32);
    image.fill(colour);
    showPicture(painting(id, title), image);
}

void UiFixture::turnWheel(QWidget *widget, int notches)
{
    // The middle is hit-tested in window coordinates. If another widget lies over it, `QVERIFY2`
    // fails the test and returns from here, naming the covered widget, so the wheel event is never
    // sent to the wrong one.
    const QPoint middle = widget->rect().center();
    QWidget *window = widget->window();
    QWidget *under = window->childAt(widget->mapTo(window, middle));
    QVERIFY2(under == widget || widget->isAncestorOf(under), qPrintable(widget->objectName() + u" is covered"_qs));
    // The position is mapped into the coordinates of `under`, which receives the event. The angle
    // delta is 120 per notch, the standard step for one wheel notch, so `notches` = -2 gives a y
    // delta of -240, towards the user.
    QWheelEvent wheel(under->mapFrom(widget, QPointF(middle)), widget->mapToGlobal(QPointF(middle)), QPoint(),
                      QPoint(0, 120 * notches), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    // Only a turn from the window system goes on to the parents.
    QSpontaneKeyEvent::setSpontaneous(&wheel);
    // `notify` delivers synchronously and returns once the widget and any parents it propagated to
    // have handled the event.
    qApp->notify(under, &wheel);
}
