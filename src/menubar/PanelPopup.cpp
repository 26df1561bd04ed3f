#include "PanelPopup.h"

#include "MenuPanel.h"
#include "PanelPlacement.h"
#include "platform/Platform.h"
#include "platform/TrayActivation.h"
#include "platform/WindowSystem.h"

#include <QBoxLayout>
#include <QCloseEvent>
#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
#include <QScopedValueRollback>
#include <QSystemTrayIcon>

namespace {

Qt::WindowFlags popupFlags()
{
    if (Platform::windowSystem().popupsTakePointer())
        return Qt::Popup | Qt::FramelessWindowHint;
    return Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint;
}

} // namespace

PanelPopup::PanelPopup(WeatherModel &model, StoredSettings &settings, const PanelActions &actions)
    : QWidget(nullptr, popupFlags())
    , m_panel(new MenuPanel(model, settings, actions, this))
{
    setObjectName(QStringLiteral("panelPopup"));
    setWindowTitle(QStringLiteral("Pelmora"));
    // Without a compositor the window's own ground shows under the material: the panel's dark.
    setPalette(m_panel->palette());
    if (Platform::windowSystem().compositing())
        setAttribute(Qt::WA_TranslucentBackground);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(m_panel);

    connect(m_panel, &MenuPanel::closeRequested, this, &QWidget::hide);
    if (windowType() != Qt::Popup) {
        connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
            if (state != Qt::ApplicationActive)
                hide();
        });
    }
}

void PanelPopup::openFrom(const QSystemTrayIcon &icon)
{
    // Taken at every request, so that a point never outlives the click that sent it.
    const std::optional<QPoint> activation = TrayActivation::take();
    openAt(icon.geometry(), activation.value_or(QCursor::pos()));
}

void PanelPopup::toggleFrom(const QSystemTrayIcon &icon)
{
    if (isVisible()) {
        TrayActivation::take();
        hide();
    } else {
        openFrom(icon);
    }
}

void PanelPopup::openAt(const QRect &iconGeometry, QPoint point)
{
    m_iconGeometry = iconGeometry;
    m_point = point;
    m_panel->rebuild();
    adjustSize();
    place();
    show();
    raise();
    activateWindow();
}

void PanelPopup::place()
{
    QList<ScreenArea> screens;
    const WindowSystem &windows = Platform::windowSystem();
    for (const QScreen *screen : QGuiApplication::screens())
        screens.append(windows.area(*screen));
    move(PanelPlacement::topLeft(m_iconGeometry, m_point, screens, size()));
}

bool PanelPopup::event(QEvent *event)
{
    const QEvent::Type type = event->type();
    const bool input = type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick || type == QEvent::KeyPress;
    const QScopedValueRollback<bool> userInput(m_userInput, m_userInput || input);
    return QWidget::event(event);
}

// Qt closes every popup when another window of the application shows, as the desktop's overlays
// do when a wallpaper set lands: the panel stays open until the user closes it (a click outside
// it, Escape) or an action hides it.
void PanelPopup::closeEvent(QCloseEvent *event)
{
    if (windowType() == Qt::Popup && !m_userInput)
        event->ignore();
}

// The panel grows or shrinks as the weather comes and goes while it is open.
void PanelPopup::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (isVisible())
        place();
}
