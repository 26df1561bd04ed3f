#pragma once

#include <QLayout>
#include <QList>

// A row of items side by side, vertically centred, each as wide as it asks. Short of room it
// shortens them one after another in a set order, each down to its least width before the next
// is touched, so that what matters most is cut last.
class CutOrderRow : public QLayout
{
    Q_OBJECT

public:
    explicit CutOrderRow(QWidget *parent = nullptr);
    ~CutOrderRow() override;

    // Items are placed in the order they are added and cut in the order of `cutRank`, lowest
    // first.
    void addWidget(QWidget *widget, int cutRank);
    void addLayout(QLayout *layout, int cutRank);

    void addItem(QLayoutItem *item) override;
    int count() const override;
    QLayoutItem *itemAt(int index) const override;
    QLayoutItem *takeAt(int index) override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect &rect) override;

private:
    struct Item
    {
        QLayoutItem *item;
        int cutRank;
    };

    QSize total(QSize (QLayoutItem::*size)() const) const;

    QList<Item> m_items;
};
