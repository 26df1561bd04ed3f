#include "WeatherColumn.h"

#include "AnimationTimes.h"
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

#include <QEvent>

#include <algorithm>

namespace {

// The framework's default spacing between the items of a row, and between the rows.
constexpr int rowSpacing = 8;
constexpr int headlineSpacing = 6;
// Between the big reading and today's weather beside it, and how far below its top that sits.
constexpr int todaySpacing = 14;
constexpr int todayTop = 38;
constexpr int clocksTop = 40;
// Between the caption and the hours: the row's spacing either side of a spacer of 40.
constexpr int captionGap = rowSpacing + 40 + rowSpacing;

// The widget's size between what it needs and what it asks for, as far as `room` allows.
QSize within(const QWidget *widget, int room)
{
    const QSize hint = widget->sizeHint();
    return QSize(std::max(widget->minimumSizeHint().width(), std::min(hint.width(), room)), hint.height());
}

} // namespace

WeatherColumn::WeatherColumn(WeatherModel &model, StoredSettings &settings, const ViewBackdrop &backdrop,
                             bool onDesktop, int dockInset, BrandButton::FrameReport onMark, QWidget *parent)
    : QWidget(parent)
    , m_model(model)
    , m_settings(settings)
    , m_onDesktop(onDesktop)
    , m_padding(padding(onDesktop, dockInset))
    , m_headline(new QWidget(this))
    , m_title(new LineLabel(QStringLiteral("title"), digitFont(34, QFont::Bold), 1, m_headline))
    , m_status(new LineLabel(QStringLiteral("status"), displayFont(16, QFont::Normal), 0.85, m_headline))
    , m_reading(new ReadingBlock(m_headline))
    , m_today(new TodayLine(m_headline))
    , m_rain(new LineLabel(QStringLiteral("rainLine"), digitFont(22, QFont::DemiBold), 1, m_headline))
    , m_clocks(new WorldClocks(settings, m_headline))
    , m_caption(new CaptionBlock(model, settings, std::move(onMark), this))
    , m_hours(new HourlyStrip(backdrop, this))
{
    setObjectName(QStringLiteral("weatherColumn"));
    // The headline is a layer over the column, so that it fades as one; its lines are placed
    // around the controls and the bottom row.
    m_headline->setObjectName(QStringLiteral("headline"));
    m_headline->installEventFilter(this);
    m_reading->setObjectName(QStringLiteral("readingBlock"));
    m_today->setObjectName(QStringLiteral("todayLine"));
    m_clocks->setObjectName(QStringLiteral("worldClocks"));
    // The bar stays, one line high, when there is no rain to tell of.
    m_rain->setLeadingBar(accentBlue(), 12);
    m_caption->setObjectName(QStringLiteral("caption"));
    m_hours->setObjectName(QStringLiteral("hourlyStrip"));

    m_headlineFade.setDuration(int(AnimationTimes::current().headlineFade.count()));
    m_headlineFade.setEasingCurve(easeInOut());
    connect(&m_headlineFade, &QVariantAnimation::valueChanged, this,
            [this](const QVariant &value) { LayerOpacity::set(m_headline, value.toReal()); });

    for (auto signal : {&WeatherModel::placeChanged, &WeatherModel::overviewChanged, &WeatherModel::slotsChanged,
                        &WeatherModel::paintingChanged, &WeatherModel::shownChanged, &WeatherModel::statusChanged,
                        &WeatherModel::lightLookChanged})
        connect(&model, signal, this, &WeatherColumn::sync);
    connect(&settings, &StoredSettings::viewModeChanged, this, &WeatherColumn::sync);
    connect(&settings, &StoredSettings::changed, this, [this](const QString &key) {
        if (key == Keys::bigReading.name)
            sync();
    });
    sync();
}

QMargins WeatherColumn::padding(bool onDesktop, int dockInset)
{
    return QMargins(48, onDesktop ? 129 : 54, 48, (onDesktop ? 84 : 36) + dockInset);
}

void WeatherColumn::setControls(QWidget *controls)
{
    m_controls = controls;
    controls->setParent(this);
    controls->show();
    place();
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

    const ViewMode viewMode = m_settings.viewMode();
    const bool hiddenMode = viewMode != ViewMode::Complete;
    fadeHeadline(hiddenMode);

    const QString placeName = m_model.place();
    m_title->setText(placeName.isEmpty() ? QStringLiteral("Pelmora") : placeName);

    const std::optional<Overview> overview = m_model.overview();
    m_status->setText(m_model.status());
    m_status->setVisible(!overview && !m_model.status().isEmpty());
    for (QWidget *line : {static_cast<QWidget *>(m_reading), static_cast<QWidget *>(m_today),
                          static_cast<QWidget *>(m_rain), static_cast<QWidget *>(m_clocks)})
        line->setVisible(overview.has_value());
    if (overview) {
        const CurrentWeather &now = overview->current;
        m_reading->setReading(m_settings.bigReading() == BigReading::Time, now.temperature);
        QString highLow;
        if (!overview->days.isEmpty())
            highLow = highLowText(overview->days.first().high, overview->days.first().low);
        m_today->setToday(conditionSymbol(now.weatherCode, now.isDay), conditionText(now.weatherCode), highLow, light);
        m_rain->setText(m_model.rainSummary());
    }

    std::optional<Painting> painting;
    if (const auto shown = m_model.shown())
        painting = shown->painting;
    else
        painting = m_model.painting();
    const bool captionShown = painting && !(viewMode == ViewMode::Wallpaper && m_onDesktop);
    if (captionShown) {
        using Content = CaptionBlock::Content;
        const Content content = viewMode == ViewMode::Wallpaper ? Content::BrandOnly
                                : viewMode == ViewMode::Simple  ? Content::FullWithWeatherLine
                                                                : Content::Full;
        m_caption->setCaption(*painting, content);
    }
    m_caption->setVisible(captionShown);

    const bool hoursShown = !hiddenMode && overview && !overview->hours.isEmpty();
    if (hoursShown)
        m_hours->setHours(overview->hours, light);
    m_hours->setVisible(hoursShown);
    place();
}

bool WeatherColumn::event(QEvent *event)
{
    // A part's size or visibility changed.
    if (event->type() == QEvent::LayoutRequest)
        place();
    return QWidget::event(event);
}

bool WeatherColumn::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_headline && event->type() == QEvent::LayoutRequest)
        place();
    return QWidget::eventFilter(watched, event);
}

void WeatherColumn::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    place();
}

void WeatherColumn::place()
{
    const QRect content = rect().marginsRemoved(m_padding);
    m_headline->setGeometry(content);

    QRect controls;
    if (m_controls) {
        const QSize hint = m_controls->sizeHint();
        controls = QRect(QPoint(content.right() + 1 - hint.width(), content.top()), hint);
        m_controls->setGeometry(controls);
    }

    // The bottom row: the hours at the right, the caption in what they leave at the left.
    QRect hours;
    if (!m_hours->isHidden()) {
        const QSize hint = m_hours->sizeHint();
        hours = QRect(QPoint(content.right() + 1 - hint.width(), content.bottom() + 1 - hint.height()), hint);
        m_hours->setGeometry(hours);
    }
    QRect caption;
    if (!m_caption->isHidden()) {
        const int room = hours.isNull() ? content.width() : hours.left() - captionGap - content.left();
        const QSize size = within(m_caption, room);
        caption = QRect(QPoint(content.left(), content.bottom() + 1 - size.height()), size);
        m_caption->setGeometry(caption);
    }
    // A headline fading out keeps its place, whatever the caption and the hours do meanwhile.
    if (!m_headlineHidden.value_or(false))
        placeHeadline(content, controls, caption, hours);
}

// The headline's lines from the top down, each as wide as it asks where the controls leave
// room; the world clocks in the room that shows the most of them.
void WeatherColumn::placeHeadline(const QRect &content, const QRect &controls, const QRect &caption, const QRect &hours)
{
    const int left = content.left();
    // Where a line from `top`, `height` tall, must end: short of the controls when beside them.
    const auto end = [&](int top, int height) {
        const bool beside = !controls.isNull() && top < controls.bottom() + 1 + rowSpacing && top + height > controls.top();
        return beside ? controls.left() - rowSpacing : content.right() + 1;
    };
    const auto put = [&](QWidget *widget, const QRect &frame) { widget->setGeometry(frame.translated(-content.topLeft())); };
    const auto line = [&](QWidget *widget, int top) {
        const QSize size = within(widget, end(top, widget->sizeHint().height()) - left);
        put(widget, QRect(QPoint(left, top), size));
        return top + size.height();
    };

    int top = line(m_title, content.top()) + headlineSpacing;
    if (!m_status->isHidden())
        top = line(m_status, top) + headlineSpacing;
    if (m_reading->isHidden())
        return;

    const QSize reading = m_reading->sizeHint();
    const QSize today = m_today->sizeHint();
    put(m_reading, QRect(QPoint(left, top), reading));
    // Today's weather beside the big reading, or under it when the two do not fit side by side.
    const int besideHeight = std::max(reading.height(), todayTop + today.height());
    if (left + reading.width() + todaySpacing + today.width() <= end(top, besideHeight)) {
        put(m_today, QRect(QPoint(left + reading.width() + todaySpacing, top + todayTop), today));
        top += besideHeight + headlineSpacing;
    } else {
        put(m_today, QRect(QPoint(left, top + reading.height() + headlineSpacing), today));
        top += reading.height() + headlineSpacing + today.height() + headlineSpacing;
    }
    top = line(m_rain, top) + headlineSpacing + clocksTop;

    // The clocks go down to the caption where they stay left of the hours, or down to the hours
    // across the width; whichever room shows more of them.
    const int bottom = content.bottom() + 1;
    const int captionTop = caption.isNull() ? bottom : caption.top() - rowSpacing;
    const int hoursTop = hours.isNull() ? bottom : hours.top() - rowSpacing;
    const int wide = end(top, bottom - top);
    const QSize besideHours(std::min(wide, hours.isNull() ? wide : hours.left() - rowSpacing) - left, captionTop - top);
    const QSize aboveHours(wide - left, std::min(captionTop, hoursTop) - top);
    const QSize room = m_clocks->gridFor(aboveHours).shown > m_clocks->gridFor(besideHours).shown ? aboveHours : besideHours;
    m_clocks->setRoom(room);
    put(m_clocks, QRect(QPoint(left, top), m_clocks->grid().size));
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
