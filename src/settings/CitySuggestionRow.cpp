/*
 * Paints one suggestion as a frameless button. It draws a pin as tall as a text line, then the
 * title in the window-text colour and the subtitle in the placeholder colour, sharing a baseline
 * centred in the row. sizeHint adds up the same parts and gaps. paintEvent elides each text to the
 * width that is left.
 */
#include "CitySuggestionRow.h"

#include "views/Symbols.h"

#include <QPainter>

namespace {

constexpr int spacing = 6;
constexpr int verticalPadding = 4;

// The pin is square, one line of text high.
int pinExtent(const QFontMetrics &metrics)
{
    return metrics.height();
}

} // namespace

CitySuggestionRow::CitySuggestionRow(QWidget *parent)
    : QAbstractButton(parent)
{
    setCursor(Qt::PointingHandCursor);
    // Tab focus only, so clicking a row does not take the focus.
    setFocusPolicy(Qt::TabFocus);
}

void CitySuggestionRow::setSuggestion(const PlaceSuggestion &suggestion)
{
    m_suggestion = suggestion;
    setText(suggestion.subtitle.isEmpty() ? suggestion.title : suggestion.title + QStringLiteral(", ") + suggestion.subtitle);
    // New texts change the size hint, so the layout must ask again.
    updateGeometry();
    update();
}

QSize CitySuggestionRow::sizeHint() const
{
    const QFontMetrics metrics = fontMetrics();
    // Example: a line height of 16, a title of 40 and a subtitle of 90 give 16+6+40+6+90 = 158
    // wide and 16+8 = 24 high.
    const int width = pinExtent(metrics) + spacing + metrics.horizontalAdvance(m_suggestion.title) + spacing
        + metrics.horizontalAdvance(m_suggestion.subtitle);
    return {width, metrics.height() + 2 * verticalPadding};
}

void CitySuggestionRow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // A plain button: no frame, only a fainter look while pressed.
    if (isDown())
        painter.setOpacity(0.6);
    const QFontMetrics metrics = fontMetrics();
    const QColor secondary = palette().color(QPalette::PlaceholderText);
    const int extent = pinExtent(metrics);
    const int middle = height() / 2;
    painter.drawPixmap(QPoint(0, middle - extent / 2),
                       Symbols::pixmap(QStringLiteral("mappin.and.ellipse"), extent, secondary, devicePixelRatioF()));

    int x = extent + spacing;
    // Centres the ascent-to-descent box in the row. Example: height 24 gives middle 12; with
    // ascent 13 and descent 3 the baseline is 12+5 = 17.
    const int baseline = middle + (metrics.ascent() - metrics.descent()) / 2;
    painter.setPen(palette().color(QPalette::WindowText));
    const QString title = metrics.elidedText(m_suggestion.title, Qt::ElideRight, width() - x);
    painter.drawText(x, baseline, title);
    x += metrics.horizontalAdvance(title) + spacing;
    painter.setPen(secondary);
    // The title plus the gap can reach past the right edge, so the width left is kept at zero or
    // more.
    painter.drawText(x, baseline, metrics.elidedText(m_suggestion.subtitle, Qt::ElideRight, qMax(0, width() - x)));
}
