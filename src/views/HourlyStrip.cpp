/*
 * Shows up to eight hour cells in a horizontal layout over a rounded plate painted with the
 * backdrop's material. setHours rebuilds every cell, and only when the shown hours or the look
 * change. paintEvent draws just the plate; the cells paint themselves.
 */
#include "HourlyStrip.h"

#include "HourCell.h"
#include "LayerOpacity.h"
#include "ViewBackdrop.h"
#include "display/Conditions.h"
#include "display/Formatting.h"

#include <QBoxLayout>
#include <QPainter>
#include <QPainterPath>

namespace {

constexpr qreal plateRadius = 16;
constexpr qreal plateOpacity = 0.85;

} // namespace

HourlyStrip::HourlyStrip(const ViewBackdrop &backdrop, QWidget *parent)
    : QWidget(parent)
    , m_backdrop(backdrop)
    , m_cells(new QHBoxLayout(this))
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_cells->setContentsMargins(22, 14, 22, 14);
    m_cells->setSpacing(22);
}

void HourlyStrip::setHours(const QList<HourForecast> &hours, bool light)
{
    const QList<HourForecast> shown = hours.mid(0, maxHours);
    // Compares the truncated list, so changes past the eighth hour never cause a rebuild.
    if (shown == m_hours && light == m_light)
        return;
    m_hours = shown;
    m_light = light;
    update();
    while (QLayoutItem *item = m_cells->takeAt(0)) {
        // The cell is deleted together with its layout item; taking the item alone would leave the
        // widget a child of the strip.
        delete item->widget();
        delete item;
    }
    for (const HourForecast &hour : shown) {
        auto *cell = new HourCell(hourLabel(hour.time), conditionSymbol(hour.weatherCode, hour.isDay),
                                  temperatureString(hour.temperature), light, this);
        m_cells->addWidget(cell, 0, Qt::AlignVCenter);
    }
}

void HourlyStrip::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setOpacity(LayerOpacity::of(this));
    QPainterPath plate;
    plate.addRoundedRect(QRectF(rect()), plateRadius, plateRadius);
    m_backdrop.paintMaterial(painter, this, plate, m_light ? ViewBackdrop::Scheme::Light : ViewBackdrop::Scheme::Dark, plateOpacity);
}
