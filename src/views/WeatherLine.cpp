/*
 * Shows either a status text or a row of weather pieces, taken from the model and the big-reading
 * setting. The row is a CutOrderRow, and each piece is added with a rank; the ranks follow the cut
 * order, from 0 for the place to 5 for the reading. sync refills every text and visibility when
 * the model changes, when the setting changes, or each minute while the time shows. The condition
 * symbol is a pixmap that drawConditionSymbol redraws on its own, also on palette and
 * layer-opacity changes.
 */
#include "WeatherLine.h"

#include "CutOrderRow.h"
#include "Fonts.h"
#include "LayerOpacity.h"
#include "LineLabel.h"
#include "MinuteTicker.h"
#include "Symbols.h"
#include "display/Colors.h"
#include "display/Conditions.h"
#include "display/Formatting.h"
#include "model/WeatherModel.h"
#include "platform/Clock.h"
#include "platform/Platform.h"

#include <QBoxLayout>
#include <QEvent>
#include <QLabel>
#include <QPainter>

namespace {

constexpr int conditionSymbolExtent = 20;
constexpr int placeSymbolExtent = 13;

// A symbol and its text, side by side.
QHBoxLayout *pair(QWidget *symbol, QWidget *text, int spacing)
{
    // Both parts are centred vertically, so a symbol shorter than its text lines up with the
    // text's middle.
    auto *row = new QHBoxLayout;
    row->setSpacing(spacing);
    row->addWidget(symbol, 0, Qt::AlignVCenter);
    row->addWidget(text, 0, Qt::AlignVCenter);
    return row;
}

} // namespace

WeatherLine::WeatherLine(WeatherModel &model, StoredSettings &settings, QWidget *parent)
    : QWidget(parent)
    , m_model(model)
    , m_settings(settings)
    , m_status(new LineLabel(QStringLiteral("weatherLineStatus"), displayFont(14, QFont::Medium), 0.9, this))
    , m_row(new QWidget(this))
    , m_reading(new LineLabel(QStringLiteral("weatherLineReading"), digitFont(32, QFont::DemiBold), 1.0, m_row))
    , m_place(new LineLabel(QStringLiteral("weatherLinePlace"), digitFont(18, QFont::DemiBold), 1.0, m_row))
    , m_secondTemperature(new LineLabel(QStringLiteral("weatherLineTemperature"), digitFont(20, QFont::DemiBold), 1.0, m_row))
    , m_conditionSymbol(new QLabel(m_row))
    , m_condition(new LineLabel(QStringLiteral("weatherLineCondition"), digitFont(18, QFont::DemiBold), 1.0, m_row))
    , m_highLow(new LineLabel(QStringLiteral("weatherLineHighLow"), digitFont(17, QFont::Medium), 0.85, m_row))
    , m_rain(new LineLabel(QStringLiteral("weatherLineRain"), displayFont(14, QFont::Medium), 0.9, m_row))
{
    m_row->setObjectName(QStringLiteral("weatherLineRow"));
    // Fixed-width digits keep the reading from changing width as the minutes change.
    m_reading->setMonospacedDigits(true);
    m_rain->setLeadingBar(accentBlue());
    m_conditionSymbol->setObjectName(QStringLiteral("weatherLineConditionSymbol"));

    auto *placeSymbol = new QLabel(m_row);
    placeSymbol->setObjectName(QStringLiteral("weatherLinePlaceSymbol"));
    // The place symbol is drawn once here in a fixed colour. Unlike the condition symbol, it
    // follows neither the palette nor the layer's opacity.
    placeSymbol->setPixmap(Symbols::pixmap(QStringLiteral("location.fill"), placeSymbolExtent, accentBlue(), devicePixelRatioF()));

    // Short of room the place goes first, then the condition; the reading goes last.
    auto *row = new CutOrderRow(m_row);
    row->setSpacing(14);
    row->addWidget(m_reading, 5);
    row->addLayout(pair(placeSymbol, m_place, 6), 0);
    row->addWidget(m_secondTemperature, 4);
    row->addLayout(pair(m_conditionSymbol, m_condition, 6), 1);
    row->addWidget(m_highLow, 3);
    row->addWidget(m_rain, 2);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_status);
    layout->addWidget(m_row);

    for (auto signal : {&WeatherModel::overviewChanged, &WeatherModel::statusChanged, &WeatherModel::placeChanged,
                        &WeatherModel::slotsChanged, &WeatherModel::lightLookChanged})
        connect(&model, signal, this, &WeatherLine::sync);
    // Only the big-reading key matters here; other settings are ignored.
    connect(&settings, &StoredSettings::changed, this, [this](const QString &key) {
        if (key == Keys::bigReading.name)
            sync();
    });
    // The whole line refreshes each minute only while the reading is the time. A temperature
    // reading waits for the model instead.
    connect(&MinuteTicker::shared(), &MinuteTicker::minuteStarted, this, [this] {
        if (showsTime())
            sync();
    });
    sync();
}

bool WeatherLine::showsTime() const
{
    return m_settings.bigReading() == BigReading::Time;
}

void WeatherLine::sync()
{
    const std::optional<Overview> overview = m_model.overview();
    // Either the status or the row shows, never both.
    m_status->setVisible(!overview);
    m_row->setVisible(overview.has_value());
    if (!overview) {
        const QString status = m_model.status();
        // An empty status falls back to the loading text, so the line is never blank.
        m_status->setText(status.isEmpty() ? QStringLiteral("Loading the weather…") : status);
        return;
    }

    const CurrentWeather &now = overview->current;
    const bool time = showsTime();
    // With the time as the reading, the temperature moves to the second slot. That slot is hidden
    // otherwise, so the temperature never shows twice.
    m_reading->setText(time ? shortTime(Platform::clock().now()) : temperatureString(now.temperature));
    m_place->setText(m_model.place());
    m_secondTemperature->setText(temperatureString(now.temperature));
    m_secondTemperature->setVisible(time);
    m_condition->setText(conditionText(now.weatherCode));
    // The symbol is redrawn here as well, since the weather code or day flag may have changed.
    drawConditionSymbol();

    if (!overview->days.isEmpty()) {
        const DaySlot &today = overview->days.first();
        m_highLow->setText(highLowText(today.high, today.low));
    }
    // With no days, the high-low label keeps its old text but is hidden.
    m_highLow->setVisible(!overview->days.isEmpty());

    const QString rain = m_model.rainSummary();
    m_rain->setText(rain);
    // An empty summary hides the rain piece, its leading bar included.
    m_rain->setVisible(!rain.isEmpty());
}

// In one colour, the text's, on the light look; in the symbol's own colours otherwise.
void WeatherLine::drawConditionSymbol()
{
    const std::optional<Overview> overview = m_model.overview();
    // With no forecast the previous pixmap stays; the row holding it is hidden in that case
    // anyway.
    if (!overview)
        return;
    const QString symbol = conditionSymbol(overview->current.weatherCode, overview->current.isDay);
    const bool light = m_model.isLightLook();
    m_conditionSymbol->setProperty("symbol", symbol);
    m_conditionSymbol->setProperty("rendering", light ? QStringLiteral("hierarchical") : QStringLiteral("multicolor"));
    // The colour is read from this widget's palette, which is why a palette change redraws the
    // symbol in changeEvent.
    const QColor text = palette().color(QPalette::WindowText);
    QPixmap pixmap = Symbols::onLook(symbol, conditionSymbolExtent, text, light, devicePixelRatioF());
    // A label draws its pixmap as it is: the layer's opacity goes into the pixmap.
    if (const qreal layer = LayerOpacity::of(this); layer < 1 && !pixmap.isNull()) {
        // For example, a layer at 0.4 paints the symbol at 40% into a transparent copy with the
        // same size and pixel ratio. A null pixmap is left as it is.
        QPixmap faded(pixmap.size());
        faded.setDevicePixelRatio(pixmap.devicePixelRatio());
        faded.fill(Qt::transparent);
        QPainter painter(&faded);
        painter.setOpacity(layer);
        painter.drawPixmap(0, 0, pixmap);
        painter.end();
        pixmap = faded;
    }
    m_conditionSymbol->setPixmap(pixmap);
}

bool WeatherLine::event(QEvent *event)
{
    // Each change of the layer's opacity redraws the pixmap, so the fade baked into it keeps up
    // with the layer.
    if (event->type() == LayerOpacity::changeType())
        drawConditionSymbol();
    return QWidget::event(event);
}

void WeatherLine::changeEvent(QEvent *event)
{
    // A new palette may bring a new text colour, which the light look's symbol is drawn in.
    if (event->type() == QEvent::PaletteChange)
        drawConditionSymbol();
    QWidget::changeEvent(event);
}
