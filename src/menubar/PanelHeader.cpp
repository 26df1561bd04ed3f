/*
 * Builds the panel's top block once and refills it on each setContent call. On the left are the
 * place row and either the status or the temperature; on the right is the condition column; the
 * rain line runs under both. setContent switches between a waiting state, which shows only the
 * status, and a loaded state drawn from the overview. paintEvent reads the rain label's geometry,
 * so the accent bar follows wherever the layouts put that label.
 */
#include "PanelHeader.h"

#include "display/Colors.h"
#include "display/Conditions.h"
#include "display/Formatting.h"
#include "views/Fonts.h"
#include "views/LineLabel.h"
#include "views/Symbols.h"

#include <QBoxLayout>
#include <QFontMetrics>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>

namespace {

// rainPadding leaves room left of the rain text for the painted bar, which is rainBarWidth wide.
// rainLines caps the label's height in lines.
constexpr int rainPadding = 9;
constexpr qreal rainBarWidth = 2.5;
constexpr int rainLines = 2;

} // namespace

PanelHeader::PanelHeader(QWidget *parent)
    : QWidget(parent)
    , m_place(new LineLabel(QStringLiteral("placeText"), digitFont(17, QFont::Bold), 1, this))
    , m_locationSymbol(new QLabel(this))
    , m_status(new QLabel(this))
    , m_temperature(new LineLabel(QStringLiteral("temperatureText"), digitFont(54, QFont::Medium), 1, this))
    , m_conditionColumn(new QWidget(this))
    , m_conditionSymbol(new QLabel(m_conditionColumn))
    , m_condition(new LineLabel(QStringLiteral("conditionText"), digitFont(15, QFont::DemiBold), 1, m_conditionColumn))
    , m_highLow(new LineLabel(QStringLiteral("highLowText"), digitFont(13, QFont::Medium), 0.85, m_conditionColumn))
    , m_rain(new QLabel(this))
{
    m_locationSymbol->setObjectName(QStringLiteral("locationSymbol"));
    m_locationSymbol->setPixmap(
        Symbols::pixmap(QStringLiteral("location.fill"), 10, withOpacity(Qt::white, 0.8), devicePixelRatioF()));
    m_conditionColumn->setObjectName(QStringLiteral("conditionColumn"));
    m_conditionSymbol->setObjectName(QStringLiteral("conditionSymbol"));
    // The status may be a long sentence: it wraps.
    m_status->setObjectName(QStringLiteral("statusText"));
    m_status->setFont(displayFont(13, QFont::Normal));
    m_status->setWordWrap(true);
    m_status->setTextFormat(Qt::PlainText);
    m_status->setContentsMargins(0, 6, 0, 0);
    QPalette faded = m_status->palette();
    faded.setColor(QPalette::WindowText, withOpacity(Qt::white, 0.8));
    m_status->setPalette(faded);
    m_rain->setObjectName(QStringLiteral("rainLine"));
    m_rain->setFont(displayFont(13, QFont::Normal));
    m_rain->setWordWrap(true);
    m_rain->setTextFormat(Qt::PlainText);
    m_rain->setContentsMargins(rainPadding, 0, 0, 0);
    // The font is set just above, so these metrics match the text. With word wrap, the outlook
    // gets at most two lines of height, and any further lines fall outside the label.
    m_rain->setMaximumHeight(QFontMetrics(m_rain->font()).lineSpacing() * rainLines);

    auto *nameRow = new QHBoxLayout;
    nameRow->setSpacing(5);
    nameRow->addWidget(m_place, 0, Qt::AlignVCenter);
    nameRow->addWidget(m_locationSymbol, 0, Qt::AlignVCenter);
    nameRow->addStretch();

    auto *reading = new QVBoxLayout;
    reading->setSpacing(0);
    reading->addLayout(nameRow);
    reading->addWidget(m_status);
    // Aligned, so that the temperature does not hold the place to its width.
    reading->addWidget(m_temperature, 0, Qt::AlignLeft);
    reading->addStretch();

    auto *condition = new QVBoxLayout(m_conditionColumn);
    condition->setContentsMargins(0, 2, 0, 0);
    condition->setSpacing(3);
    condition->addWidget(m_conditionSymbol, 0, Qt::AlignRight);
    condition->addWidget(m_condition, 0, Qt::AlignRight);
    condition->addWidget(m_highLow, 0, Qt::AlignRight);
    condition->addStretch();

    auto *top = new QHBoxLayout;
    top->setContentsMargins(0, 0, 0, 4);
    top->addLayout(reading);
    top->addSpacing(8);
    // The stretch pushes the condition column to the right edge, and the fixed spacing keeps at
    // least 8 pixels between the two columns even when the row is tight.
    top->addStretch();
    top->addWidget(m_conditionColumn, 0, Qt::AlignTop);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    layout->addLayout(top);
    layout->addWidget(m_rain);
}

void PanelHeader::setContent(const QString &place, const QString &status, const std::optional<Overview> &overview,
                             const QString &rainSummary)
{
    // An empty place falls back to a fixed title, and the location symbol is hidden along with it.
    m_place->setText(place.isEmpty() ? QStringLiteral("Pelmora") : place);
    m_locationSymbol->setVisible(!place.isEmpty());

    // The status shows only while there is no overview. Its text is set either way, and an empty
    // status becomes the loading text.
    m_status->setVisible(!overview);
    m_status->setText(status.isEmpty() ? QStringLiteral("Loading…") : status);
    m_temperature->setVisible(overview.has_value());
    m_conditionColumn->setVisible(overview.has_value());
    m_rain->setVisible(overview.has_value());
    // Without an overview, the weather labels keep whatever text they had, but hidden.
    if (!overview)
        return;

    const CurrentWeather &now = overview->current;
    m_temperature->setText(temperatureString(now.temperature));
    m_conditionSymbol->setPixmap(
        Symbols::multicolorPixmap(conditionSymbol(now.weatherCode, now.isDay), 26, Qt::white, devicePixelRatioF()));
    m_condition->setText(conditionText(now.weatherCode));
    // Only the first day fills the high and low line. With no days the line is hidden and its old
    // text is left in place.
    m_highLow->setVisible(!overview->days.isEmpty());
    if (!overview->days.isEmpty()) {
        const DaySlot &day = overview->days.first();
        m_highLow->setText(highLowText(day.high, day.low));
    }
    m_rain->setText(rainSummary);
}

// The accent bar beside the rain outlook, as tall as its text.
void PanelHeader::paintEvent(QPaintEvent *)
{
    // setContent hides the outlook whenever there is no overview, and then no bar is drawn.
    if (m_rain->isHidden())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The bar sits in the rain label's left padding, from its top to its bottom, so it grows with
    // the wrapped text.
    const QRectF bar(m_rain->x(), m_rain->y(), rainBarWidth, m_rain->height());
    QPainterPath capsule;
    capsule.addRoundedRect(bar, rainBarWidth / 2, rainBarWidth / 2);
    painter.fillPath(capsule, accentBlue());
}
