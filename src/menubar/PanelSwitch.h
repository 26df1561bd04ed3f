#pragma once

#include <QAbstractButton>

// A small on/off switch after its title, the track accent blue when on.
class PanelSwitch : public QAbstractButton
{
    Q_OBJECT

public:
    PanelSwitch(const QString &text, QWidget *parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;
};
