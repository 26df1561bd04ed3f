/*
 * Shows one cell per forecast hour in a single row. Each cell has equal stretch, so all cells
 * share the width. setHours returns early when the list equals the one last shown; otherwise it
 * throws away every cell and builds new ones with makeCell. makeCell stacks the hour, symbol,
 * temperature and chance of rain, all centred.
 */
#include "PanelHours.h"

#include "display/Colors.h"
#include "display/Conditions.h"
#include "display/Formatting.h"
#include "views/Fonts.h"
#include "views/LineLabel.h"
#include "views/Symbols.h"

#include <QBoxLayout>
#include <QLabel>

namespace {

// A percentage at or above this is shown: 19 gives a blank line and 20 gives "20%".
constexpr int shownProbability = 20;
constexpr int symbolExtent = 17;
constexpr int symbolFrame = 20;

} // namespace

PanelHours::PanelHours(QWidget *parent)
    : QWidget(parent)
    , m_row(new QHBoxLayout(this))
{
    setObjectName(QStringLiteral("hourlyRow"));
    m_row->setContentsMargins(0, 10, 0, 10);
    m_row->setSpacing(0);
}

void PanelHours::setHours(const QList<HourForecast> &hours)
{
    // Any difference anywhere in the list rebuilds the whole row; no cell is updated in place.
    if (hours == m_hours)
        return;
    m_hours = hours;
    // takeAt(0) returns null once the layout is empty, which ends the loop. The widget and its
    // layout item are separate objects, and each is deleted.
    while (QLayoutItem *item = m_row->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    for (const HourForecast &hour : hours)
        m_row->addWidget(makeCell(hour), 1);
}

QWidget *PanelHours::makeCell(const HourForecast &hour)
{
    auto *cell = new QWidget(this);
    cell->setObjectName(QStringLiteral("hourCell"));
    auto *lines = new QVBoxLayout(cell);
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(6);

    auto *label = new LineLabel(digitFont(12, QFont::DemiBold), 0.8, cell);
    label->setObjectName(QStringLiteral("hourLabel"));
    label->setText(hourLabel(hour.time));

    auto *symbol = new QLabel(cell);
    symbol->setObjectName(QStringLiteral("hourSymbol"));
    // The frame is taller than the 17-pixel symbol, so every cell's symbol line has the same
    // height.
    symbol->setFixedHeight(symbolFrame);
    symbol->setAlignment(Qt::AlignCenter);
    symbol->setPixmap(Symbols::multicolorPixmap(conditionSymbol(hour.weatherCode, hour.isDay), symbolExtent, Qt::white,
                                                devicePixelRatioF()));

    auto *temperature = new LineLabel(digitFont(15, QFont::DemiBold), 1, cell);
    temperature->setObjectName(QStringLiteral("hourTemperature"));
    temperature->setText(temperatureString(hour.temperature));

    auto *probability = new LineLabel(digitFont(10.5, QFont::Bold), 1, cell);
    probability->setObjectName(QStringLiteral("hourProbability"));
    QPalette accent = probability->palette();
    accent.setColor(QPalette::WindowText, accentBlue());
    probability->setPalette(accent);
    // Below the threshold the label gets a space rather than an empty text.
    probability->setText(hour.probability >= shownProbability ? QString::number(hour.probability) + u'%'
                                                               : QStringLiteral(" "));

    lines->addWidget(label, 0, Qt::AlignHCenter);
    lines->addWidget(symbol, 0, Qt::AlignHCenter);
    lines->addWidget(temperature, 0, Qt::AlignHCenter);
    lines->addWidget(probability, 0, Qt::AlignHCenter);
    return cell;
}
