#pragma once

#include <QString>

#include <functional>

class QAction;
class QMenu;

// Items of the desktop's menus that run the application's shared actions.
namespace MenuItems {

// An item that triggers `shared`, at once or, `deferred`, once the menu has closed and its window
// is gone; it is enabled while `shared` is, and disabled without one.
QAction *add(QMenu &menu, const QString &text, const QString &name, QAction *shared, bool deferred);

// Runs `step` on the next turn of the event loop. Not tied to a menu or its window, which the
// step may take away with the rest of the desktop's windows.
void later(std::function<void()> step);

} // namespace MenuItems
