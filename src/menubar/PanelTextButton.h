#pragma once

#include <QAbstractButton>

// A plain text button of the tray panel's bottom row: its title faded, fainter while pressed, cut
// with "…" when the row is short of room.
class PanelTextButton : public QAbstractButton
{
    Q_OBJECT

public:
    PanelTextButton(const QString &name, const QString &text, QWidget *parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
};
