#pragma once

#include <QAbstractButton>

class ViewBackdrop;

// The round settings button at the top right of the main window: the gear on a circle of the
// dark material under a faint white, with a white rim.
class SettingsGear : public QAbstractButton
{
    Q_OBJECT

public:
    static constexpr int side = 38;

    SettingsGear(const ViewBackdrop &backdrop, QWidget *parent = nullptr);

    QSize sizeHint() const override { return QSize(side, side); }

protected:
    void paintEvent(QPaintEvent *event) override;
    bool hitButton(const QPoint &pos) const override;

private:
    const ViewBackdrop &m_backdrop;
};
