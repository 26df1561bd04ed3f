/*
 * Places items left to right at their preferred widths and, when the row is short of room, takes
 * width from them in rank order. m_items owns the QLayoutItems in placement order. total() serves
 * both sizeHint and minimumSize. setGeometry cuts from the sizeHint toward each item's minimum
 * before placing the items. Each add or take invalidates the layout, so the parent asks for sizes
 * again.
 */
#include "CutOrderRow.h"

#include <QWidget>

#include <algorithm>

CutOrderRow::CutOrderRow(QWidget *parent)
    : QLayout(parent)
{
    setContentsMargins(0, 0, 0, 0);
}

CutOrderRow::~CutOrderRow()
{
    // takeAt returns null once the list is empty, which ends the loop; deleting a QWidgetItem
    // leaves its widget alone.
    while (QLayoutItem *item = takeAt(0))
        delete item;
}

void CutOrderRow::addWidget(QWidget *widget, int cutRank)
{
    addChildWidget(widget);
    m_items.append({new QWidgetItem(widget), cutRank});
    invalidate();
}

void CutOrderRow::addLayout(QLayout *layout, int cutRank)
{
    addChildLayout(layout);
    m_items.append({layout, cutRank});
    invalidate();
}

void CutOrderRow::addItem(QLayoutItem *item)
{
    // Cut before anything added with a rank.
    m_items.append({item, -1});
    invalidate();
}

int CutOrderRow::count() const
{
    return int(m_items.size());
}

QLayoutItem *CutOrderRow::itemAt(int index) const
{
    return index >= 0 && index < m_items.size() ? m_items[index].item : nullptr;
}

QLayoutItem *CutOrderRow::takeAt(int index)
{
    if (index < 0 || index >= m_items.size())
        return nullptr;
    QLayoutItem *item = m_items.takeAt(index).item;
    invalidate();
    return item;
}

// Sums the widths of the shown items plus one spacing per gap and keeps the tallest height: widths
// 40, 30 and 50 with spacing 6 give 132.
QSize CutOrderRow::total(QSize (QLayoutItem::*size)() const) const
{
    QSize sum(0, 0);
    int shown = 0;
    for (const Item &entry : m_items) {
        if (entry.item->isEmpty())
            continue;
        const QSize one = (entry.item->*size)();
        sum = QSize(sum.width() + one.width(), std::max(sum.height(), one.height()));
        ++shown;
    }
    if (shown > 1)
        sum.rwidth() += (shown - 1) * spacing();
    return sum;
}

QSize CutOrderRow::sizeHint() const
{
    return total(&QLayoutItem::sizeHint);
}

QSize CutOrderRow::minimumSize() const
{
    return total(&QLayoutItem::minimumSize);
}

void CutOrderRow::setGeometry(const QRect &rect)
{
    QLayout::setGeometry(rect);
    QList<int> widths;
    QList<qsizetype> order;
    for (qsizetype i = 0; i < m_items.size(); ++i) {
        widths.append(m_items[i].item->isEmpty() ? 0 : m_items[i].item->sizeHint().width());
        order.append(i);
    }
    // stable_sort keeps equal ranks in placement order, so of two items with the same rank the
    // left one is cut first.
    std::stable_sort(order.begin(), order.end(), [this](qsizetype a, qsizetype b) { return m_items[a].cutRank < m_items[b].cutRank; });
    // A hint of 300 in a 250 rect leaves 50 to cut: an item at 80 with minimum 60 gives 20, and
    // the next item gives the remaining 30.
    int excess = sizeHint().width() - rect.width();
    for (const qsizetype i : order) {
        if (excess <= 0)
            break;
        if (m_items[i].item->isEmpty())
            continue;
        const int cut = std::min(excess, std::max(0, widths[i] - m_items[i].item->minimumSize().width()));
        widths[i] -= cut;
        excess -= cut;
    }

    int x = rect.left();
    for (qsizetype i = 0; i < m_items.size(); ++i) {
        QLayoutItem *item = m_items[i].item;
        if (item->isEmpty())
            continue;
        // Items taller than the row are clipped to its height; shorter ones are centred
        // vertically.
        const int height = std::min(item->sizeHint().height(), rect.height());
        item->setGeometry(QRect(x, rect.top() + (rect.height() - height) / 2, widths[i], height));
        x += widths[i] + spacing();
    }
}
