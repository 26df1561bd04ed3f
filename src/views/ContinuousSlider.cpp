/*
 * Lays a real range over an integer slider of 10000 steps. toAmount turns a position into an
 * amount, and setAmount turns an amount into a position without any signal.
 */
#include "ContinuousSlider.h"

#include <QSignalBlocker>

#include <algorithm>
#include <cmath>

namespace {

constexpr int steps = 10000;

} // namespace

ContinuousSlider::ContinuousSlider(double minimum, double maximum, QWidget *parent)
    : QSlider(Qt::Horizontal, parent)
    , m_minimum(minimum)
    , m_maximum(maximum)
{
    setRange(0, steps);
    // One step moves 100 positions (1% of the range); a page moves 1000 (10%).
    setSingleStep(steps / 100);
    setPageStep(steps / 10);
    // The position is already moved when the action is announced; the value follows after.
    connect(this, &QAbstractSlider::actionTriggered, this, [this] { Q_EMIT amountMoved(toAmount(sliderPosition())); });
}

double ContinuousSlider::toAmount(int position) const
{
    // Example: for the range 0 to 2, position 2500 gives 0.5.
    return m_minimum + (m_maximum - m_minimum) * position / steps;
}

double ContinuousSlider::amount() const
{
    return toAmount(value());
}

void ContinuousSlider::setAmount(double amount)
{
    // A non-finite amount goes to the minimum, and amounts outside the range are clamped. For 0 to
    // 2, an amount of 3 gives a fraction of 1.5, clamped to 1, so the position is 10000.
    const double fraction = std::isfinite(amount) ? (amount - m_minimum) / (m_maximum - m_minimum) : 0;
    // Blocking signals keeps valueChanged from firing for a value set by code.
    const QSignalBlocker blocker(this);
    setValue(int(std::lround(std::clamp(fraction, 0.0, 1.0) * steps)));
}
