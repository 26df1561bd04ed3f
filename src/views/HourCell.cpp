/*
 * Paints one hourly forecast as three centred rows: the hour at reduced opacity, the condition
 * symbol and the temperature. sizeHint and paintEvent use the same constants and fonts, so the
 * painted rows fill exactly the size the cell asks for. The Fixed policy keeps layouts from
 * stretching the cell.
 */
#include "HourCell.h"

#include "Fonts.h"
#include "LayerOpacity.h"
#include "Symbols.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

constexpr qreal spacing = 6;
constexpr qreal symbolFrame = 24;
constexpr int symbolExtent = 20;
constexpr qreal hourOpacity = 0.75;

QFont hourFont()
{
    return digitFont(13, QFont::DemiBold);
}

QFont temperatureFont()
{
    return digitFont(20, QFont::DemiBold);
}

} // namespace

HourCell::HourCell(const QString &hour, const QString &symbol, const QString &temperature, bool light, QWidget *parent)
    : QWidget(parent)
    , m_hour(hour)
    , m_symbol(symbol)
    , m_temperature(temperature)
    , m_light(light)
{
    setObjectName(QStringLiteral("hourCell"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAccessibleName(hour + u' ' + temperature);
}

QSize HourCell::sizeHint() const
{
    const QFontMetricsF hour(hourFont());
    const QFontMetricsF temperature(temperatureFont());
    // The widest of the three rows sets the width; the symbol counts with its 20-pixel extent, not
    // its 24-pixel frame.
    const qreal width = std::max({hour.horizontalAdvance(m_hour), qreal(symbolExtent), temperature.horizontalAdvance(m_temperature)});
    // Rows stack as hour, a gap of 6, the symbol frame of 24, a gap of 6, then the temperature,
    // matching the offsets used in paintEvent.
    const qreal height = hour.height() + spacing + symbolFrame + spacing + temperature.height();
    return QSize(int(std::ceil(width)), int(std::ceil(height)));
}

void HourCell::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const qreal layer = LayerOpacity::of(this);
    const QColor text = palette().color(QPalette::WindowText);
    const qreal centre = width() / 2.0;

    const QFontMetricsF hour(hourFont());
    painter.setPen(text);
    painter.setFont(hourFont());
    painter.setOpacity(layer * hourOpacity);
    // A baseline at the ascent puts the top of the hour's line at y 0.
    painter.drawText(QPointF(centre - hour.horizontalAdvance(m_hour) / 2, hour.ascent()), m_hour);

    painter.setOpacity(layer);
    const qreal symbolTop = hour.height() + spacing;
    const QPixmap symbol = Symbols::onLook(m_symbol, symbolExtent, text, m_light, devicePixelRatioF());
    // The 20-pixel symbol sits 2 pixels down inside its 24-pixel frame.
    painter.drawPixmap(QPointF(centre - symbolExtent / 2.0, symbolTop + (symbolFrame - symbolExtent) / 2), symbol);

    const QFontMetricsF temperature(temperatureFont());
    painter.setFont(temperatureFont());
    painter.drawText(QPointF(centre - temperature.horizontalAdvance(m_temperature) / 2, symbolTop + symbolFrame + spacing + temperature.ascent()),
                     m_temperature);
}
