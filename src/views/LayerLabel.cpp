/*
 * A single-line label whose size hint is its full text width but whose minimum width is zero.
 * paintEvent elides the text to whatever width the layout gives it. Its own opacity is multiplied
 * by the layer's at paint time.
 */
#include "LayerLabel.h"

#include "LayerOpacity.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

LayerLabel::LayerLabel(const QFont &font, qreal opacity, QWidget *parent)
    : QWidget(parent)
    , m_opacity(opacity)
{
    setFont(font);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void LayerLabel::setText(const QString &text)
{
    // Unchanged text skips the relayout and repaint.
    if (text == m_text)
        return;
    m_text = text;
    setAccessibleName(text);
    updateGeometry();
    update();
}

QSize LayerLabel::sizeHint() const
{
    const QFontMetricsF metrics(font());
    return QSize(int(std::ceil(metrics.horizontalAdvance(m_text))), int(std::ceil(metrics.height())));
}

QSize LayerLabel::minimumSizeHint() const
{
    // A zero minimum width lets a layout squeeze the label as far as it likes; paintEvent elides
    // the text to fit.
    return QSize(0, sizeHint().height());
}

void LayerLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setOpacity(m_opacity * LayerOpacity::of(this));
    painter.setPen(palette().color(QPalette::WindowText));
    const QFontMetricsF metrics(font());
    const QString shown = metrics.elidedText(m_text, Qt::ElideRight, width());
    painter.drawText(QPointF(0, metrics.ascent()), shown);
}
