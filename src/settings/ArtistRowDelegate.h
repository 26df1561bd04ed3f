#pragma once

#include <QStyledItemDelegate>

// Draws a row of the artist picker and takes its clicks: a star that toggles the favourite, a
// checkbox titled with the artist's name that toggles the choice (the name takes the click too),
// and the artist's number of works at the right. Space toggles the choice of the current row.
class ArtistRowDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    // Where the parts of a row lie, in the view's viewport.
    struct Parts
    {
        QRect star;
        QRect checkbox;
        // Where the name is drawn, up to the count.
        QRect label;
        // The checkbox with its title: the area a click toggles the choice in.
        QRect toggle;
        QRect count;
    };

    using QStyledItemDelegate::QStyledItemDelegate;

    static Parts parts(const QStyleOptionViewItem &option, const QModelIndex &index);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;
    bool helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                   const QModelIndex &index) override;
};
