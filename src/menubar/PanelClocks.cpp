/*
 * Shows one row per world-clock zone: a clock symbol coloured by its position, the city name and
 * the time there. setClocks deletes and remakes every row only when the zone list differs from the
 * last one, then setTime writes each time label. m_zones and m_times are index-aligned, with row i
 * showing zone i, so setTime relies on setClocks filling both together.
 */
#include "PanelClocks.h"

#include "display/ClockZones.h"
#include "display/Colors.h"
#include "display/Formatting.h"
#include "views/Fonts.h"
#include "views/LineLabel.h"
#include "views/Symbols.h"

#include <QBoxLayout>
#include <QLabel>

PanelClocks::PanelClocks(QWidget *parent)
    : QWidget(parent)
    , m_rows(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("panelClocks"));
    m_rows->setContentsMargins(0, 10, 0, 10);
    m_rows->setSpacing(7);
}

void PanelClocks::setClocks(const QList<QTimeZone> &zones, const QDateTime &now)
{
    // An equal list keeps the rows, so a rebuild with unchanged zones only redraws the times.
    if (zones != m_zones) {
        m_zones = zones;
        m_times.clear();
        // takeAt hands each layout item to the caller, so both the item and its row widget are
        // deleted here; the loop ends when takeAt returns null.
        while (QLayoutItem *item = m_rows->takeAt(0)) {
            delete item->widget();
            delete item;
        }
        for (qsizetype i = 0; i < zones.size(); ++i)
            makeRow(i, zones[i]);
    }
    setTime(now);
}

void PanelClocks::setTime(const QDateTime &now)
{
    // Index i of m_times matches index i of m_zones, since makeRow appends one label per zone in
    // order.
    for (qsizetype i = 0; i < m_times.size(); ++i)
        m_times[i]->setText(shortTime(now, m_zones[i]));
}

void PanelClocks::makeRow(qsizetype position, const QTimeZone &zone)
{
    auto *row = new QWidget(this);
    row->setObjectName(QStringLiteral("clockRow"));
    row->setProperty("zone", QString::fromUtf8(zone.id()));
    auto *items = new QHBoxLayout(row);
    items->setContentsMargins(0, 0, 0, 0);
    items->setSpacing(8);

    auto *symbol = new QLabel(row);
    symbol->setObjectName(QStringLiteral("clockSymbol"));
    // The colour follows the clock's place in the list, not its zone.
    symbol->setPixmap(Symbols::pixmap(QStringLiteral("clock.fill"), 10, clockColor(position), devicePixelRatioF()));
    auto *city = new LineLabel(displayFont(13, QFont::Normal), 1, row);
    city->setObjectName(QStringLiteral("clockCity"));
    city->setText(clockCityName(QString::fromUtf8(zone.id())));
    auto *time = new LineLabel(digitFont(15, QFont::DemiBold), 1, row);
    time->setObjectName(QStringLiteral("clockTime"));

    items->addWidget(symbol, 0, Qt::AlignVCenter);
    items->addWidget(city, 0, Qt::AlignVCenter);
    // The stretch pushes the time to the right edge.
    items->addStretch();
    items->addWidget(time, 0, Qt::AlignVCenter);
    m_rows->addWidget(row);
    m_times.append(time);
}
