#pragma once

#include <QAbstractButton>

// The info bar's small round "×" that hides the bar.
class BarCloseButton : public QAbstractButton
{
    Q_OBJECT

public:
    explicit BarCloseButton(QWidget *parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
};
