/*
 * Draws a checkable button as its title on the left and a pill-shaped track at the right edge.
 * sizeHint sizes it to exactly the text, the gap and the track. The fixed size policy holds it
 * there, and the minimum hint returns the same size.
 */
#include "PanelSwitch.h"

#include "display/Colors.h"
#include "views/Fonts.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace {

constexpr qreal trackWidth = 26;
constexpr qreal trackHeight = 15;
constexpr qreal knobInset = 1.5;
constexpr int spacing = 8;

} // namespace

PanelSwitch::PanelSwitch(const QString &text, QWidget *parent)
    : QAbstractButton(parent)
{
    setText(text);
    setCheckable(true);
    setFont(displayFont(12.5, QFont::Normal));
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize PanelSwitch::sizeHint() const
{
    const QFontMetricsF metrics(font());
    // Width is the text's advance + 8 + 26, rounded up. Height is the taller of the font's line
    // and the 15-pixel track.
    return QSize(int(std::ceil(metrics.horizontalAdvance(text()) + spacing + trackWidth)),
                 int(std::ceil(std::max(metrics.height(), trackHeight))));
}

void PanelSwitch::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QFontMetricsF metrics(font());
    painter.setFont(font());
    painter.setPen(Qt::white);
    // The text box ends where the gap before the track begins, and the text is centred vertically
    // like the track.
    painter.drawText(QRectF(0, 0, width() - spacing - trackWidth, height()), Qt::AlignLeft | Qt::AlignVCenter, text());

    const QRectF track(width() - trackWidth, (height() - trackHeight) / 2, trackWidth, trackHeight);
    painter.setPen(Qt::NoPen);
    painter.setBrush(isChecked() ? accentBlue() : withOpacity(Qt::white, 0.22));
    painter.drawRoundedRect(track, trackHeight / 2, trackHeight / 2);
    // Knob diameter is 15 − 2 × 1.5 = 12. It sits against the right end when checked and the left
    // end when not.
    const qreal knob = trackHeight - 2 * knobInset;
    const qreal knobX = isChecked() ? track.right() - knobInset - knob : track.left() + knobInset;
    // A slightly grey knob marks the press.
    painter.setBrush(isDown() ? QColor(225, 225, 225) : QColor(Qt::white));
    painter.drawEllipse(QRectF(knobX, track.top() + knobInset, knob, knob));
}
