/*
 * Connects a button's clicks to an action through a guarded pointer, so a click after the action
 * is deleted does nothing.
 */
#include "DesktopActions.h"

#include <QAbstractButton>
#include <QAction>
#include <QPointer>

void DesktopActions::runOnClick(QAbstractButton &button, QAction *action)
{
    const QPointer<QAction> target(action);
    QObject::connect(&button, &QAbstractButton::clicked, &button, [target] {
        if (target)
            target->trigger();
    });
}
