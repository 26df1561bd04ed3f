#pragma once

#include <QPointF>
#include <QString>

class QFont;
class QPainter;

// Text whose digits all take cells of one width, the font's widest digit, so that a changing
// number keeps its width: Rajdhani's own digits differ in width.
namespace MonospacedDigits {

qreal width(const QString &text, const QFont &font);
// Draws the text from a point on its baseline, each digit centred in its cell.
void draw(QPainter &painter, QPointF baseline, const QString &text, const QFont &font);

} // namespace MonospacedDigits
