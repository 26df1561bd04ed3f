/*
 * Stores each widget's own opacity factor as a dynamic property. of() multiplies the factors up
 * the parent chain. set() changes one factor and notifies the widget and every descendant.
 */
#include "LayerOpacity.h"

#include <QCoreApplication>
#include <QVariant>
#include <QWidget>

namespace LayerOpacity {

namespace {

constexpr const char *property = "layerOpacity";

} // namespace

qreal of(const QWidget *widget)
{
    qreal opacity = 1;
    for (const QWidget *w = widget; w; w = w->parentWidget()) {
        const QVariant own = w->property(property);
        if (own.isValid())
            opacity *= own.toReal();
        // The walk ends at the widget's window, so factors set on a parent window do not reach it.
        if (w->isWindow())
            break;
    }
    return opacity;
}

void set(QWidget *widget, qreal opacity)
{
    const QVariant own = widget->property(property);
    // Setting the same value again sends no event and repaints nothing.
    if (own.isValid() && own.toReal() == opacity)
        return;
    widget->setProperty(property, opacity);
    QEvent change(changeType());
    QCoreApplication::sendEvent(widget, &change);
    for (QWidget *child : widget->findChildren<QWidget *>())
        QCoreApplication::sendEvent(child, &change);
    widget->update();
}

QEvent::Type changeType()
{
    static const auto type = QEvent::Type(QEvent::registerEventType());
    return type;
}

} // namespace LayerOpacity
