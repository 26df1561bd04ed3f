/*
 * A checkable capsule button that draws a slider symbol followed by its "Look" text, centred as
 * one group. It repaints when the model's light look changes, because both the capsule and the
 * foreground colour depend on it.
 */
#include "LookButton.h"

#include "CapsulePainting.h"
#include "Symbols.h"
#include "model/WeatherModel.h"

#include <QFontMetricsF>
#include <QPainter>

namespace {

// The symbol at the size of an 11-point semibold system glyph.
constexpr int symbolExtent = 12;

} // namespace

LookButton::LookButton(WeatherModel &model, QWidget *parent)
    : CapsuleButton(parent)
    , m_model(model)
{
    setObjectName(QStringLiteral("lookButton"));
    setText(QStringLiteral("Look"));
    setToolTip(QStringLiteral("Color and shade"));
    setAccessibleName(QStringLiteral("Look"));
    setAccessibleDescription(QStringLiteral("Color and shade"));
    setCheckable(true);
    connect(&model, &WeatherModel::lightLookChanged, this, qOverload<>(&QWidget::update));
}

QSize LookButton::sizeHint() const
{
    // The content width is the 12-pixel symbol, plus the spacing, plus the text's advance.
    return sizeAround(symbolExtent + spacing + QFontMetricsF(labelFont()).horizontalAdvance(text()));
}

void LookButton::paintEvent(QPaintEvent *)
{
    const bool light = m_model.isLightLook();
    const QRectF bounds(rect());
    QPainter painter(this);
    paintCapsule(painter, light);

    const QColor colour = CapsulePainting::foreground(light);
    const QFontMetricsF metrics(labelFont());
    const qreal textWidth = metrics.horizontalAdvance(text());
    // The left edge of the centred group; the symbol is also centred vertically.
    qreal x = (bounds.width() - (symbolExtent + spacing + textWidth)) / 2;
    painter.drawPixmap(QPointF(x, (bounds.height() - symbolExtent) / 2),
                       Symbols::pixmap(QStringLiteral("slider.horizontal.3"), symbolExtent, colour, devicePixelRatioF()));
    x += symbolExtent + spacing;
    painter.setFont(labelFont());
    painter.setPen(colour);
    // One extra pixel on the text rect's width leaves room for the fractional part of the advance.
    painter.drawText(QRectF(x, 0, textWidth + 1, bounds.height()), Qt::AlignVCenter | Qt::AlignLeft, text());
}
