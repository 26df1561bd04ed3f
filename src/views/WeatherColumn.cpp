#include "WeatherColumn.h"

#include "CaptionBlock.h"
#include "EaseInOut.h"
#include "Fonts.h"
#include "HourlyStrip.h"
#include "LineLabel.h"
#include "LayerOpacity.h"
#include "ReadingBlock.h"
#include "TodayLine.h"
#include "WorldClocks.h"
#include "display/Colors.h"
#include "display/Conditions.h"
#include "display/Formatting.h"
#include "model/WeatherModel.h"

#include <QBoxLayout>

namespace {

constexpr int headlineFadeMilliseconds = 300;
// The framework's default spacing between the items of a row.
constexpr int rowSpacing = 8;

// A box holding one widget, with a margin above it.
QWidget *paddedAbove(QWidget *content, int top, QWidget *parent)
{
    auto *box = new QWidget(parent);
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, top, 0, 0);
    layout->setSpacing(0);
    content->setParent(box);
    layout->addWidget(content, 0, Qt::AlignLeft | Qt::AlignTop);
    return box;
}

} // namespace

WeatherColumn::WeatherColumn(WeatherModel &model, StoredSettings &settings, const ViewBackdrop &backdrop,
                             bool onDesktop, int dockInset, BrandButton::FrameReport onMark, QWidget *parent)
    : QWidget(parent)
    , m_model(model)
    , m_settings(settings)
    , m_onDesktop(onDesktop)
    , m_headline(new QWidget(this))
    , m_title(new LineLabel(digitFont(34, QFont::Bold), 1, m_headline))
    , m_status(new LineLabel(displayFont(16, QFont::Normal), 0.85, m_headline))
    , m_readingRow(new QWidget(m_headline))
    , m_reading(new ReadingBlock(m_readingRow))
    , m_today(new TodayLine)
    , m_rain(new LineLabel(digitFont(22, QFont::DemiBold), 1, m_headline))
    , m_clocksBox(paddedAbove(new WorldClocks(settings), 40, m_headline))
    , m_topRow(new QHBoxLayout)
    , m_caption(new CaptionBlock(model, settings, std::move(onMark), this))
    , m_hours(new HourlyStrip(backdrop, this))
{
    setObjectName(QStringLiteral("weatherColumn"));
    m_headline->setObjectName(QStringLiteral("headline"));
    m_title->setObjectName(QStringLiteral("title"));
    m_status->setObjectName(QStringLiteral("status"));
    m_reading->setObjectName(QStringLiteral("readingBlock"));
    m_today->setObjectName(QStringLiteral("todayLine"));
    m_rain->setObjectName(QStringLiteral("rainLine"));
    m_clocksBox->setObjectName(QStringLiteral("worldClocks"));
    // The bar stays, one line high, when there is no rain to tell of.
    m_rain->setLeadingBar(accentBlue(), 12);
    m_caption->setObjectName(QStringLiteral("caption"));
    m_hours->setObjectName(QStringLiteral("hourlyStrip"));

    // The big reading, and today's weather 38 below its top.
    auto *readingRow = new QHBoxLayout(m_readingRow);
    readingRow->setContentsMargins(0, 0, 0, 0);
    readingRow->setSpacing(14);
    readingRow->addWidget(m_reading, 0, Qt::AlignTop);
    readingRow->addWidget(paddedAbove(m_today, 38, m_readingRow), 0, Qt::AlignTop);
    readingRow->addStretch();

    auto *headline = new QVBoxLayout(m_headline);
    headline->setContentsMargins(0, 0, 0, 0);
    headline->setSpacing(6);
    for (QWidget *line : {static_cast<QWidget *>(m_title), static_cast<QWidget *>(m_status), m_readingRow,
                          static_cast<QWidget *>(m_rain), m_clocksBox})
        headline->addWidget(line, 0, Qt::AlignLeft);

    m_topRow->setSpacing(rowSpacing);
    m_topRow->addWidget(m_headline, 0, Qt::AlignTop);
    m_topRow->addStretch(1);

    auto *bottomRow = new QHBoxLayout;
    bottomRow->setSpacing(rowSpacing);
    bottomRow->addWidget(m_caption, 0, Qt::AlignBottom);
    bottomRow->addSpacing(40);
    bottomRow->addStretch(1);
    bottomRow->addWidget(m_hours, 0, Qt::AlignBottom);

    auto *stack = new QVBoxLayout(this);
    stack->setContentsMargins(padding(onDesktop, dockInset));
    stack->setSpacing(0);
    stack->addLayout(m_topRow);
    stack->addStretch(1);
    stack->addLayout(bottomRow);

    m_headlineFade.setDuration(headlineFadeMilliseconds);
    m_headlineFade.setEasingCurve(easeInOut());
    connect(&m_headlineFade, &QVariantAnimation::valueChanged, this,
            [this](const QVariant &value) { LayerOpacity::set(m_headline, value.toReal()); });

    for (auto signal : {&WeatherModel::placeChanged, &WeatherModel::overviewChanged, &WeatherModel::slotsChanged,
                        &WeatherModel::paintingChanged, &WeatherModel::shownChanged, &WeatherModel::statusChanged,
                        &WeatherModel::brightnessChanged})
        connect(&model, signal, this, &WeatherColumn::sync);
    connect(&settings, &StoredSettings::changed, this, [this](const QString &key) {
        if (key == Keys::bigReading.name || key == Keys::simpleView.name || key == Keys::wallpaperMode.name
            || key == Keys::textLook.name)
            sync();
    });
    sync();
}

QMargins WeatherColumn::padding(bool onDesktop, int dockInset)
{
    return QMargins(48, onDesktop ? 129 : 54, 48, (onDesktop ? 84 : 36) + dockInset);
}

WeatherColumn::Mode WeatherColumn::mode(const StoredSettings &settings)
{
    if (settings.value(Keys::wallpaperMode))
        return Mode::Wallpaper;
    return settings.value(Keys::simpleView) ? Mode::Simple : Mode::Complete;
}

void WeatherColumn::setControls(QWidget *controls)
{
    m_topRow->addWidget(controls, 0, Qt::AlignTop);
}

BrandButton *WeatherColumn::brandButton() const
{
    return m_caption->brandButton();
}

void WeatherColumn::sync()
{
    const bool light = m_model.isLightLook();
    QPalette colours = palette();
    colours.setColor(QPalette::WindowText, light ? navyText() : QColor(Qt::white));
    setPalette(colours);

    const Mode viewMode = mode(m_settings);
    const bool hiddenMode = viewMode != Mode::Complete;
    fadeHeadline(hiddenMode);

    const QString place = m_model.place();
    m_title->setText(place.isEmpty() ? QStringLiteral("Pelmora") : place);

    const std::optional<Overview> overview = m_model.overview();
    m_status->setText(m_model.status());
    m_status->setVisible(!overview && !m_model.status().isEmpty());
    m_readingRow->setVisible(overview.has_value());
    m_rain->setVisible(overview.has_value());
    m_clocksBox->setVisible(overview.has_value());
    if (overview) {
        const CurrentWeather &now = overview->current;
        m_reading->setReading(m_settings.value(Keys::bigReading) == QLatin1String("time"), now.temperature);
        QString highLow;
        if (!overview->days.isEmpty()) {
            const DaySlot &today = overview->days.first();
            highLow = QStringLiteral("H ") + temperatureString(today.high) + QStringLiteral("  L ") + temperatureString(today.low);
        }
        m_today->setToday(conditionSymbol(now.weatherCode, now.isDay), conditionText(now.weatherCode), highLow, light);
        m_rain->setText(m_model.rainSummary());
    }

    std::optional<Painting> painting;
    if (const auto shown = m_model.shown())
        painting = shown->painting;
    else
        painting = m_model.painting();
    const bool captionShown = painting && !(viewMode == Mode::Wallpaper && m_onDesktop);
    if (captionShown) {
        using Content = CaptionBlock::Content;
        const Content content = viewMode == Mode::Wallpaper ? Content::BrandOnly
                                : viewMode == Mode::Simple  ? Content::FullWithWeatherLine
                                                            : Content::Full;
        m_caption->setCaption(*painting, content);
    }
    m_caption->setVisible(captionShown);

    const bool hoursShown = !hiddenMode && overview && !overview->hours.isEmpty();
    if (hoursShown)
        m_hours->setHours(overview->hours, light);
    m_hours->setVisible(hoursShown);
}

void WeatherColumn::fadeHeadline(bool hidden)
{
    if (m_headlineHidden == hidden)
        return;
    const bool first = !m_headlineHidden.has_value();
    m_headlineHidden = hidden;
    m_headline->setAttribute(Qt::WA_TransparentForMouseEvents, hidden);
    const qreal target = hidden ? 0 : 1;
    if (first) {
        LayerOpacity::set(m_headline, target);
        return;
    }
    // A fade under way turns back from where it is.
    const qreal from = m_headlineFade.state() == QAbstractAnimation::Running ? m_headlineFade.currentValue().toReal() : 1 - target;
    m_headlineFade.stop();
    m_headlineFade.setStartValue(from);
    m_headlineFade.setEndValue(target);
    m_headlineFade.start();
}
