/*
 * Draws each row of the artist list and handles its clicks, keys and tips. parts is the single
 * layout: a star, a checkbox, the name, a right-aligned work count, and a toggle area covering the
 * checkbox and the drawn name. paint, editorEvent and helpEvent all use parts, so hit tests match
 * what is drawn. A left click on the star toggles the favourite and one on the toggle area toggles
 * the choice, both through the model's setData. Space or Select toggles the choice.
 */
#include "ArtistRowDelegate.h"

#include "settings/ArtistListModel.h"
#include "views/Fonts.h"
#include "views/MonospacedDigits.h"
#include "views/Symbols.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

#include <cmath>

namespace {

constexpr int spacing = 8;
constexpr int starExtent = 16;
constexpr int verticalPadding = 4;

const QColor favoriteOrange = QColor::fromRgbF(1.0f, 0.584f, 0.0f);

QFont countFont()
{
    return displayFont(12, QFont::Normal);
}

QString countText(const QModelIndex &index)
{
    return QString::number(index.data(ArtistListModel::WorkCountRole).toInt());
}

const QStyle *styleOf(const QStyleOptionViewItem &option)
{
    // Falls back to the application style when the option carries no widget.
    return option.widget ? option.widget->style() : QApplication::style();
}

} // namespace

ArtistRowDelegate::Parts ArtistRowDelegate::parts(const QStyleOptionViewItem &option, const QModelIndex &index)
{
    // Insets the row by half a spacing on the left and a whole spacing on the right.
    const QRect row = option.rect.adjusted(spacing / 2, 0, -spacing, 0);
    const QStyle *style = styleOf(option);
    const int middle = row.center().y();
    Parts parts;
    parts.star = QRect(row.left(), middle - starExtent / 2, starExtent, starExtent);

    const int boxWidth = style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, option.widget);
    const int boxHeight = style->pixelMetric(QStyle::PM_IndicatorHeight, nullptr, option.widget);
    // right() is left + width - 1, hence the +1 before adding the gap.
    parts.checkbox = QRect(parts.star.right() + 1 + spacing, middle - boxHeight / 2, boxWidth, boxHeight);

    // Rounded up so the fractional width of the digits is never cut short.
    const int countWidth = int(std::ceil(MonospacedDigits::width(countText(index), countFont())));
    parts.count = QRect(row.right() + 1 - countWidth, row.top(), countWidth, row.height());

    const int labelLeft = parts.checkbox.right() + 1 + style->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, option.widget);
    // The label stops one spacing before the count; paint elides the name to fit it.
    parts.label = QRect(labelLeft, row.top(), parts.count.left() - spacing - labelLeft, row.height());
    const int nameWidth = option.fontMetrics.horizontalAdvance(index.data(Qt::DisplayRole).toString());
    const int labelRight = std::min(labelLeft + nameWidth, parts.count.left() - spacing);
    // The toggle area ends where the drawn name ends, clipped at the label's end and never short
    // of the checkbox, so blank space after a short name does nothing. For example, with the label
    // at 60, a name 80 wide and the count at 300, the area ends at 140.
    parts.toggle = QRect(QPoint(parts.checkbox.left(), row.top()), QPoint(std::max(labelRight, parts.checkbox.right()), row.bottom()));
    return parts;
}

void ArtistRowDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const QStyle *style = styleOf(opt);
    const Parts at = parts(opt, index);
    const QColor secondary = opt.palette.color(QPalette::PlaceholderText);

    // The row's own background (hover, alternating), without the text the style would draw.
    QStyleOptionViewItem background = opt;
    background.text.clear();
    // Clearing the check feature stops the style from drawing its own checkbox over the one drawn
    // below.
    background.features &= ~QStyleOptionViewItem::HasCheckIndicator;
    style->drawPrimitive(QStyle::PE_PanelItemViewItem, &background, painter, opt.widget);

    const bool favorite = index.data(ArtistListModel::FavoriteRole).toBool();
    painter->drawPixmap(at.star.topLeft(),
                        Symbols::pixmap(favorite ? QStringLiteral("star.fill") : QStringLiteral("star"), starExtent,
                                        favorite ? favoriteOrange : secondary, painter->device()->devicePixelRatioF()));

    QStyleOptionButton box;
    box.initFrom(opt.widget);
    box.rect = at.checkbox;
    // Only enabled and on/off states are given, so the box shows no hover or focus of its own.
    box.state = QStyle::State_Enabled | (opt.checkState == Qt::Checked ? QStyle::State_On : QStyle::State_Off);
    style->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, painter, opt.widget);

    painter->setFont(opt.font);
    painter->setPen(opt.palette.color(QPalette::Text));
    painter->drawText(at.label, Qt::AlignLeft | Qt::AlignVCenter,
                      opt.fontMetrics.elidedText(opt.text, Qt::ElideRight, at.label.width()));

    const QFont font = countFont();
    const QFontMetricsF metrics(font);
    painter->setPen(secondary);
    // Centres the digits vertically; for example, a centre of 20 with an ascent of 12 and a
    // descent of 3 gives a baseline of 24.5.
    const qreal baseline = at.count.center().y() + (metrics.ascent() - metrics.descent()) / 2;
    MonospacedDigits::draw(*painter, QPointF(at.count.left(), baseline), countText(index), font);
}

QSize ArtistRowDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const QStyle *style = styleOf(opt);
    const int box = style->pixelMetric(QStyle::PM_IndicatorHeight, nullptr, opt.widget);
    // The tallest of the star, the box and both fonts, plus the padding above and below.
    const int content = std::max({starExtent, box, opt.fontMetrics.height(), QFontMetrics(countFont()).height()});
    // Repeats the layout of parts with the full name width, so the hint asks for a row where
    // nothing is elided.
    const int width = spacing / 2 + starExtent + spacing + style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, opt.widget)
        + style->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, opt.widget)
        + opt.fontMetrics.horizontalAdvance(opt.text) + spacing
        + int(std::ceil(MonospacedDigits::width(countText(index), countFont()))) + spacing;
    return {width, content + 2 * verticalPadding};
}

bool ArtistRowDelegate::editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                                    const QModelIndex &index)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseButtonRelease: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() != Qt::LeftButton)
            return false;
        const Parts at = parts(option, index);
        const QPoint pos = mouse->position().toPoint();
        const bool onStar = at.star.contains(pos);
        if (!onStar && !at.toggle.contains(pos))
            return false;
        // A control acts on release; its press and double click are taken so that they do nothing else.
        if (event->type() == QEvent::MouseButtonRelease)
            model->setData(index, {}, onStar ? int(ArtistListModel::FavoriteRole) : int(Qt::CheckStateRole));
        return true;
    }
    case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key != Qt::Key_Space && key != Qt::Key_Select)
            return false;
        // A key toggles the choice whichever part has focus, and setData's true result marks the
        // event as used.
        return model->setData(index, {}, Qt::CheckStateRole);
    }
    default:
        return false;
    }
}

bool ArtistRowDelegate::helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                                  const QModelIndex &index)
{
    if (event->type() == QEvent::ToolTip && parts(option, index).star.contains(event->pos())) {
        QToolTip::showText(event->globalPos(), QStringLiteral("Favorite"), view);
        return true;
    }
    // Outside the star any tip is hidden, and a ToolTip event is still taken so the view shows
    // none of its own; other help events are left to the view.
    QToolTip::hideText();
    return event->type() == QEvent::ToolTip;
}
