/*
 * Adds menu items that mirror a shared QAction. Each item follows the action's enabled state and
 * triggers it either at once or on a later event-loop turn through `later`.
 */
#include "MenuItems.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QPointer>
#include <QTimer>

namespace MenuItems {

QAction *add(QMenu &menu, const QString &text, const QString &name, QAction *shared, bool deferred)
{
    QAction *item = menu.addAction(text);
    item->setObjectName(name);
    // Without a shared action the item stays disabled and is wired to nothing.
    item->setEnabled(shared && shared->isEnabled());
    if (!shared)
        return item;
    // Keeps the item's enabled state in step with every later change of the shared action.
    QObject::connect(shared, &QAction::changed, item, [item, shared] { item->setEnabled(shared->isEnabled()); });
    // In the deferred path the trigger is skipped if the action was deleted before the next turn.
    const QPointer<QAction> target(shared);
    QObject::connect(item, &QAction::triggered, item, [target, deferred] {
        if (!deferred) {
            target->trigger();
            return;
        }
        later([target] {
            if (target)
                target->trigger();
        });
    });
    return item;
}

void later(std::function<void()> step)
{
    // Parented to the application rather than the menu, so the step still runs after the menu and
    // its window are destroyed.
    QTimer::singleShot(0, QCoreApplication::instance(), std::move(step));
}

} // namespace MenuItems
