#pragma once

#include "SteadyButton.h"

#include <QPointer>
#include <QVariantAnimation>

#include <array>

class QAction;
class WaveRings;

// The round "Another wallpaper" button: a deep-blue disc with a white arrow and drop, or with
// `clear` a faint dark disc with a white rim. Each press sends three rings out from its edge one
// after another, each growing to 2.8 times the button and fading from 0.5 to nothing in a second,
// and then runs its action.
class BarWaveButton : public SteadyButton
{
    Q_OBJECT

public:
    static constexpr int rings = 3;

    BarWaveButton(bool clear, QAction *action, QWidget *parent = nullptr);
    ~BarWaveButton() override;

    bool isClear() const { return m_clear; }
    void setClear(bool clear);
    // The presses so far.
    int tick() const { return m_tick; }

    // How far ring `ring` has grown (0 to 1) `seconds` after a press that found it at `from`:
    // back to 0 within its delay (0.001, 0.161 or 0.321 s), then out along an eased curve.
    static qreal ringValue(int ring, qreal seconds, qreal from = 0);
    // The ring now: its opacity (none before the first press) and its scale.
    qreal ringOpacity(int ring) const;
    qreal ringScale(int ring) const;
    // The rings' clock since the latest press.
    QVariantAnimation &ripple() { return m_ripple; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintLabel(QPainter &painter) override;
    bool hitButton(const QPoint &pos) const override;

private:
    void press();
    qreal ringValueNow(int ring) const;
    void drawRings();

    bool m_clear;
    QPointer<QAction> m_action;
    int m_tick = 0;
    std::array<qreal, rings> m_from{};
    QVariantAnimation m_ripple;
    QPointer<WaveRings> m_rings;
};
