/*
 * Lays out text so that every digit takes a cell of one width while every other character keeps
 * its own advance. width and draw split the text the same way through forEachPiece and share
 * cellWidth, so a measured width matches what draw paints.
 */
#include "MonospacedDigits.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>

namespace MonospacedDigits {

namespace {

// The cell is the widest advance among 0–9 and any other digit characters in this text; an empty
// text still gets the widest of 0–9.
qreal cellWidth(const QString &text, const QFontMetricsF &metrics)
{
    qreal widest = 0;
    for (QChar digit = u'0'; digit <= u'9'; digit = QChar(digit.unicode() + 1))
        widest = std::max(widest, metrics.horizontalAdvance(digit));
    // Digits of other scripts, as the locale writes them.
    for (const QChar c : text) {
        if (c.isDigit())
            widest = std::max(widest, metrics.horizontalAdvance(c));
    }
    return widest;
}

// Calls `run` for each stretch of non-digits and `digit` for each digit, in order.
template<typename Run, typename Digit>
void forEachPiece(const QString &text, Run run, Digit digit)
{
    qsizetype start = 0;
    // Runs one step past the end so a trailing stretch of non-digits is flushed; at i == size only
    // run can fire. Example: "12:05" gives digit 1, digit 2, run ":", digit 0, digit 5.
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i < text.size() && !text[i].isDigit())
            continue;
        if (i > start)
            run(text.mid(start, i - start));
        if (i < text.size())
            digit(text[i]);
        // Moving start past i also skips the digit just handled.
        start = i + 1;
    }
}

} // namespace

qreal width(const QString &text, const QFont &font)
{
    const QFontMetricsF metrics(font);
    const qreal cell = cellWidth(text, metrics);
    qreal total = 0;
    forEachPiece(text, [&](const QString &run) { total += metrics.horizontalAdvance(run); }, [&](QChar) { total += cell; });
    return total;
}

void draw(QPainter &painter, QPointF baseline, const QString &text, const QFont &font)
{
    const QFontMetricsF metrics(font);
    const qreal cell = cellWidth(text, metrics);
    // save and restore keep the caller's font on the painter.
    painter.save();
    painter.setFont(font);
    qreal x = baseline.x();
    forEachPiece(
        text,
        [&](const QString &run) {
            painter.drawText(QPointF(x, baseline.y()), run);
            x += metrics.horizontalAdvance(run);
        },
        [&](QChar digit) {
            const qreal advance = metrics.horizontalAdvance(digit);
            // Centres the glyph in its cell: a digit 2 px narrower than the cell starts 1 px in.
            painter.drawText(QPointF(x + (cell - advance) / 2, baseline.y()), QString(digit));
            x += cell;
        });
    painter.restore();
}

} // namespace MonospacedDigits
