/*
 * Wraps the settings view in a fixed-size top-level window, with no margins, that is deleted when
 * it closes.
 */
#include "SettingsWindow.h"

#include "SettingsView.h"

#include <QBoxLayout>

SettingsWindow::SettingsWindow(WeatherModel &model, SettingsServices services, QWidget *parent)
    : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("settingsWindow"));
    setWindowTitle(QStringLiteral("Pelmora Settings"));
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(480, 640);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new SettingsView(model, std::move(services), this));
}

void SettingsWindow::bringToFront()
{
    // Only the minimised bit is cleared, so a maximised or full-screen state stays.
    setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
}
