/*
 * Fades a widget between 0.5 and full opacity as the pointer enters and leaves it. It uses a
 * QGraphicsOpacityEffect animated by one QPropertyAnimation, and its filter watches the widget's
 * Enter and Leave events.
 */
#include "Quiet.h"

#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QWidget>

namespace {

constexpr int fadeMilliseconds = 150;

} // namespace

Quiet::Quiet(QWidget &widget)
    : QObject(&widget)
    , m_effect(new QGraphicsOpacityEffect(&widget))
{
    m_effect->setOpacity(restingOpacity);
    widget.setGraphicsEffect(m_effect);
    m_fade.setTargetObject(m_effect);
    m_fade.setPropertyName("opacity");
    m_fade.setDuration(fadeMilliseconds);
    m_fade.setEasingCurve(QEasingCurve::OutQuad);
    // Setting the end value makes `target()` read 0.5 before any hover.
    m_fade.setEndValue(restingOpacity);
    widget.installEventFilter(this);
}

qreal Quiet::opacity() const
{
    return m_effect->opacity();
}

qreal Quiet::target() const
{
    return m_fade.endValue().toReal();
}

bool Quiet::eventFilter(QObject *, QEvent *event)
{
    if (event->type() == QEvent::Enter)
        fadeTo(1);
    else if (event->type() == QEvent::Leave)
        fadeTo(restingOpacity);
    // Enter and Leave still reach the widget.
    return false;
}

void Quiet::fadeTo(qreal opacity)
{
    // Each fade restarts from the current opacity. If the pointer leaves halfway through a
    // fade-in, at 0.7, the fade runs from 0.7 down to 0.5 with no jump.
    m_fade.stop();
    m_fade.setStartValue(m_effect->opacity());
    m_fade.setEndValue(opacity);
    m_fade.start();
}
