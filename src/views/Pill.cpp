/*
 * Sizes and paints a capsule button from the label font, an optional symbol and the primary flag.
 * sizeHint and paintEvent compute the same label width, the text advance plus the symbol extent
 * and spacing when a symbol is set, so the painted content centres in the hinted size. Non-primary
 * pills read isLightLook at paint time and repaint when the model's light look changes; primary
 * pills ignore the look. Hit testing follows the capsule shape, and enabling or disabling swaps
 * the cursor and repaints.
 */
#include "Pill.h"

#include "CapsulePainting.h"
#include "LayerOpacity.h"
#include "Fonts.h"
#include "Symbols.h"
#include "display/Colors.h"
#include "model/WeatherModel.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace {

constexpr int paddingH = 16;
constexpr int paddingV = 9;
constexpr int symbolSpacing = 6;
constexpr qreal pressedOpacity = 0.75;
constexpr qreal disabledOpacity = 0.4;

QFont labelFont()
{
    return digitFont(15, QFont::Bold);
}

// The symbol is as tall as the label's capitals and digits.
int symbolExtent()
{
    // 0.8 of the label line height, rounded up: a 20 px line gives a 16 px symbol.
    return int(std::ceil(QFontMetricsF(labelFont()).height() * 0.8));
}

} // namespace

Pill::Pill(const QString &text, const QString &symbol, bool primary, WeatherModel &model, QWidget *parent)
    : QAbstractButton(parent)
    , m_symbol(symbol)
    , m_primary(primary)
    , m_model(model)
{
    setText(text);
    setFont(labelFont());
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    if (!primary) {
        // Only non-primary pills change colour with the look, so only they need this repaint.
        connect(&model, &WeatherModel::lightLookChanged, this, qOverload<>(&QWidget::update));
    }
}

QSize Pill::sizeHint() const
{
    const QFontMetricsF metrics(labelFont());
    // Example: a 60 px label with a 16 px symbol gives 60 + 16 + 6 = 82 px, plus 32 px of side
    // padding.
    const qreal label = metrics.horizontalAdvance(text()) + (m_symbol.isEmpty() ? 0 : symbolExtent() + symbolSpacing);
    return QSize(int(std::ceil(label)) + 2 * paddingH, int(std::ceil(metrics.height())) + 2 * paddingV);
}

bool Pill::hitButton(const QPoint &pos) const
{
    // Clicks count only inside the capsule, not in the rectangle's corners; the half-pixel shift
    // tests the centre of the clicked pixel.
    return CapsulePainting::capsule(QRectF(rect())).contains(QPointF(pos) + QPointF(0.5, 0.5));
}

void Pill::paintEvent(QPaintEvent *)
{
    const bool light = !m_primary && m_model.isLightLook();
    const QRectF bounds(rect());
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Disabled wins over pressed; the state multiplies the layer opacity, so pressed at a 0.8
    // layer gives 0.6.
    const qreal state = !isEnabled() ? disabledOpacity : isDown() ? pressedOpacity : 1.0;
    painter.setOpacity(state * LayerOpacity::of(this));

    if (m_primary) {
        painter.fillPath(CapsulePainting::capsule(bounds), deepBlue());
    } else {
        CapsulePainting::paintBackground(painter, this, bounds, light);
        CapsulePainting::paintRim(painter, bounds, light);
    }

    const QColor colour = m_primary ? QColor(Qt::white) : CapsulePainting::foreground(light);
    const QFontMetricsF metrics(labelFont());
    const qreal textWidth = metrics.horizontalAdvance(text());
    const int extent = symbolExtent();
    const qreal labelWidth = textWidth + (m_symbol.isEmpty() ? 0 : extent + symbolSpacing);
    // The symbol and text are centred together as one label.
    qreal x = (bounds.width() - labelWidth) / 2;
    if (!m_symbol.isEmpty()) {
        const QPixmap symbol = Symbols::pixmap(m_symbol, extent, colour, devicePixelRatioF());
        painter.drawPixmap(QPointF(x, (bounds.height() - extent) / 2), symbol);
        x += extent + symbolSpacing;
    }
    painter.setFont(labelFont());
    painter.setPen(colour);
    painter.drawText(QRectF(x, 0, textWidth + 1, bounds.height()), Qt::AlignVCenter | Qt::AlignLeft, text());
}

void Pill::changeEvent(QEvent *event)
{
    QAbstractButton::changeEvent(event);
    if (event->type() == QEvent::EnabledChange) {
        // The pointer cursor shows only while the pill is clickable; update repaints it at the
        // disabled or full opacity.
        setCursor(isEnabled() ? Qt::PointingHandCursor : Qt::ArrowCursor);
        update();
    }
}
