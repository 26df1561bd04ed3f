/*
 * Builds the tray panel's today block as three rows: a thermometer symbol with the feels-like
 * text, then a stretch, then the rain chance in accent blue; the range bar; and the low and high
 * labels pushed apart to the two ends. The constructor makes all the widgets once, and setDay only
 * refills their text, the range mark and the rain group's visibility, so it can be called on every
 * update.
 */
#include "PanelToday.h"

#include "PanelFigures.h"
#include "PanelRangeBar.h"
#include "display/Colors.h"
#include "display/Formatting.h"
#include "views/Fonts.h"
#include "views/LineLabel.h"
#include "views/Symbols.h"

#include <QBoxLayout>
#include <QLabel>

namespace {

constexpr int symbolSpacing = 5;

// The pixmap is drawn once, at the parent's device pixel ratio when the label is made, so the
// parent must not be null.
QLabel *symbol(const QString &name, int extent, const QColor &colour, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setPixmap(Symbols::pixmap(name, extent, colour, parent->devicePixelRatioF()));
    return label;
}

} // namespace

PanelToday::PanelToday(QWidget *parent)
    : QWidget(parent)
    , m_feelsLike(new LineLabel(QStringLiteral("feelsLikeText"), displayFont(13, QFont::Normal), 1, this))
    , m_probability(new QWidget(this))
    , m_probabilityText(new LineLabel(QStringLiteral("dayProbabilityText"), digitFont(13, QFont::DemiBold), 1, m_probability))
    , m_range(new PanelRangeBar(this))
    , m_low(new LineLabel(QStringLiteral("lowText"), digitFont(11, QFont::DemiBold), 0.6, this))
    , m_high(new LineLabel(QStringLiteral("highText"), digitFont(11, QFont::DemiBold), 0.6, this))
{
    setObjectName(QStringLiteral("todayBlock"));
    m_probability->setObjectName(QStringLiteral("dayProbability"));
    // The blue goes on the container's palette, which Qt passes on to its children, so the
    // percentage text is tinted by it too.
    QPalette accent = m_probability->palette();
    accent.setColor(QPalette::WindowText, accentBlue());
    m_probability->setPalette(accent);

    auto *probability = new QHBoxLayout(m_probability);
    probability->setContentsMargins(0, 0, 0, 0);
    probability->setSpacing(symbolSpacing);
    probability->addWidget(symbol(QStringLiteral("drop.fill"), 12, accentBlue(), m_probability));
    probability->addWidget(m_probabilityText);

    auto *top = new QHBoxLayout;
    top->setSpacing(symbolSpacing);
    top->addWidget(symbol(QStringLiteral("thermometer.medium"), 13, Qt::white, this));
    top->addWidget(m_feelsLike);
    // The stretch keeps the rain chance against the right edge, however long the feels-like text
    // is.
    top->addStretch();
    top->addWidget(m_probability);

    auto *ends = new QHBoxLayout;
    ends->addWidget(m_low);
    ends->addStretch();
    ends->addWidget(m_high);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 10, 0, 10);
    layout->setSpacing(8);
    layout->addLayout(top);
    layout->addWidget(m_range);
    layout->addLayout(ends);
}

void PanelToday::setDay(const CurrentWeather &now, const DaySlot &day)
{
    // A missing feels-like value falls back to the measured temperature: with no feels-like and
    // 18° now, the text shows 18° and the range gets 18 as both values.
    const double feels = now.feelsLike.value_or(now.temperature);
    m_feelsLike->setText(QStringLiteral("Feels like ") + temperatureString(feels));
    // A 0 % chance hides the whole group, but the text is still written, so it is current when a
    // later day shows it again.
    m_probability->setVisible(day.probability > 0);
    m_probabilityText->setText(QString::number(day.probability) + u'%');
    // Only the fraction from PanelFigures::range reaches the bar.
    m_range->setFraction(PanelFigures::range(now.temperature, day.low, day.high, feels).fraction);
    m_low->setText(temperatureString(day.low));
    m_high->setText(temperatureString(day.high));
}
