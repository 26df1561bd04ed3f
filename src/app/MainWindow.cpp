/*
 * Hosts the content view edge to edge in a plain widget. It reports a return from the minimised
 * state only while isMainWindowAtNormalLevel holds, and offers the shared update action on a right
 * click.
 */
#include "MainWindow.h"

#include <QBoxLayout>
#include <QContextMenuEvent>
#include <QMenu>
#include <QWindowStateChangeEvent>

namespace {

const QString title = QStringLiteral("Pelmora");

} // namespace

MainWindow::MainWindow(WeatherModel &model, StoredSettings &settings, ContentView::Actions actions, QAction *checkForUpdates)
    : m_view(new ContentView(model, settings, actions, {}, this))
    , m_checkForUpdates(checkForUpdates)
{
    setObjectName(QStringLiteral("mainWindow"));
    setWindowTitle(title);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
    resize(1280, 800);
}

bool MainWindow::isMainWindowAtNormalLevel() const
{
    return isVisible() && windowTitle() == title && width() > 600
           && !(windowFlags() & (Qt::WindowStaysOnTopHint | Qt::WindowStaysOnBottomHint));
}

void MainWindow::changeEvent(QEvent *event)
{
    // The base class handles every event first; only window-state changes go on from here.
    QWidget::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange)
        return;
    const auto *change = static_cast<QWindowStateChangeEvent *>(event);
    // Fires only on the step out of minimised, e.g. minimised to maximised, never on a plain
    // maximise.
    if ((change->oldState() & Qt::WindowMinimized) && !(windowState() & Qt::WindowMinimized) && isMainWindowAtNormalLevel())
        Q_EMIT restoredFromMinimised();
}

void MainWindow::contextMenuEvent(QContextMenuEvent *event)
{
    auto *menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("windowMenu"));
    // Each right click builds a fresh menu, which deletes itself when closed, so menus do not pile
    // up under the window.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->addAction(m_checkForUpdates);
    menu->popup(event->globalPos());
}
