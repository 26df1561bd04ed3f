#include "UiFixture.h"

#include "display/LocaleSource.h"
#include "views/Fonts.h"
#include "weather/ForecastDecoding.h"


UiFixture::UiFixture()
    : fakes(installFakes())
{
    static const bool fontsRegistered = [] {
        registerFonts();
        return true;
    }();
    Q_UNUSED(fontsRegistered);
    LocaleSource::setCurrent(LocaleSource({{QStringLiteral("LANG"), QStringLiteral("en_US")}}));
    setLocalTimeZone("UTC");
    model = std::make_unique<WeatherModel>(*fakes.stored);
}

void UiFixture::presetWeather()
{
    model->setPlace(QStringLiteral("Berlin"));
    model->setOverview(ForecastDecoding::decodeForecast(fixture(QStringLiteral("forecast.json"))));
    model->setSlots(ForecastDecoding::decodeMinutely(fixture(QStringLiteral("minutely.json"))));
    model->setStatus(QString());
}

Painting UiFixture::painting(qint64 id, const QString &title)
{
    Painting p;
    p.id = id;
    p.title = title;
    p.artist = QStringLiteral("Anna Ancher");
    p.date = QStringLiteral("1890");
    p.url = QUrl(QStringLiteral("http://127.0.0.1:9/%1.jpg").arg(id));
    return p;
}

QImage UiFixture::plainImage(const QColor &colour, QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

void UiFixture::presetPicture(qint64 id, const QColor &colour, const QString &title)
{
    const Painting p = painting(id, title);
    const QImage image = plainImage(colour);
    model->setPainting(p);
    model->setImage(image);
    model->setStyled(image);
    model->setShown(WeatherModel::Shown{id, image, {0.5, 0.5}, 1.0, p});
}
