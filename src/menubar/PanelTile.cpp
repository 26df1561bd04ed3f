/*
 * Paints a button as a rounded tile with a symbol above its title, faded when disabled or pressed.
 * setSymbol stores only the symbol's name, and the pixmap is made on every paint. The size hints
 * give the full title width, with a floor of the symbol's width. With the expanding policy, tiles
 * share a row and elide their titles when it is narrow. changeEvent keeps the cursor and the look
 * in step with the enabled state.
 */
#include "PanelTile.h"

#include "display/Colors.h"
#include "views/Fonts.h"
#include "views/Symbols.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {

// Above and below; the title may use the tile's whole width.
constexpr int padding = 9;
constexpr int sidePadding = 2;
constexpr int symbolExtent = 15;
constexpr int spacing = 5;
constexpr qreal cornerRadius = 10;
constexpr qreal pressedOpacity = 0.7;
constexpr qreal disabledOpacity = 0.4;

} // namespace

PanelTile::PanelTile(const QString &name, QWidget *parent)
    : QAbstractButton(parent)
{
    setObjectName(name);
    setFont(digitFont(12, QFont::DemiBold));
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void PanelTile::setSymbol(const QString &symbol)
{
    // Repaints only when the name actually changes.
    if (symbol == m_symbol)
        return;
    m_symbol = symbol;
    update();
}

QSize PanelTile::sizeHint() const
{
    const QFontMetricsF metrics(font());
    // Height is 2 × 9 + 15 + 5 = 38 plus the title's line height: padding, symbol, gap, title,
    // padding.
    return QSize(int(std::ceil(metrics.horizontalAdvance(text()))) + 2 * sidePadding,
                 2 * padding + symbolExtent + spacing + int(std::ceil(metrics.height())));
}

QSize PanelTile::minimumSizeHint() const
{
    // The floor is the symbol and side padding only; the title is elided to fit.
    return QSize(symbolExtent + 2 * sidePadding, sizeHint().height());
}

void PanelTile::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Disabled wins over pressed. The opacity applies to everything painted after it: tile, rim,
    // symbol and title.
    if (!isEnabled())
        painter.setOpacity(disabledOpacity);
    else if (isDown())
        painter.setOpacity(pressedOpacity);
    const QRectF frame = rect();
    QPainterPath tile;
    tile.addRoundedRect(frame, cornerRadius, cornerRadius);
    painter.fillPath(tile, withOpacity(Qt::white, 0.08));
    QPainterPath rim;
    // Inset by half a pixel so the 1-pixel rim falls inside the tile, with the radius shrunk to
    // match.
    rim.addRoundedRect(frame.adjusted(0.5, 0.5, -0.5, -0.5), cornerRadius - 0.5, cornerRadius - 0.5);
    painter.setPen(QPen(withOpacity(Qt::white, 0.12), 1));
    painter.drawPath(rim);

    // Made on each paint from the stored name, at the widget's device pixel ratio.
    const QPixmap icon = Symbols::pixmap(m_symbol, symbolExtent, Qt::white, devicePixelRatioF());
    // The symbol is centred horizontally and set padding below the top, matching the offsets
    // sizeHint counts.
    painter.drawPixmap(QPointF((width() - symbolExtent) / 2.0, padding), icon);
    const QFontMetricsF metrics(font());
    const QRectF titleBox(sidePadding, padding + symbolExtent + spacing, width() - 2 * sidePadding, metrics.height());
    painter.setPen(Qt::white);
    painter.setFont(font());
    painter.drawText(titleBox, Qt::AlignCenter, metrics.elidedText(text(), Qt::ElideRight, titleBox.width()));
}

void PanelTile::changeEvent(QEvent *event)
{
    QAbstractButton::changeEvent(event);
    if (event->type() == QEvent::EnabledChange) {
        // Only the enabled state is handled here; the base class has already seen every change.
        setCursor(isEnabled() ? Qt::PointingHandCursor : Qt::ArrowCursor);
        update();
    }
}
