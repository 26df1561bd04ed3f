#pragma once

#include "DesktopActions.h"
#include "LayerWindows.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QWidget>

#include <optional>

class FloatingLook;
class LayerWindow;
class StoredSettings;
class WeatherModel;
struct DesktopGeometry;

// The live desktop: the main view full screen on every screen, behind every window, with a small
// button bar in the lower-left corner and a mark over the caption's brand button that opens the
// main window. While it is on, the main window is hidden, and it comes back where it was.
// Screens are taken as they are at start; nothing follows them later.
class LiveDesktop : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool isOn READ isOn NOTIFY isOnChanged)

public:
    // `mainWindow` is the application's main window, which the live desktop hides while it is on.
    LiveDesktop(WeatherModel &model, FloatingLook &look, DesktopGeometry &geometry, const DesktopActions &actions,
                QWidget &mainWindow, QObject *parent = nullptr);
    ~LiveDesktop() override;

    bool isOn() const { return m_on; }

    // Turns it on, or builds it again from the screens present when it is on. Nothing happens
    // where the window system cannot carry it.
    void start();
    // Turns it off; `keepHidden` leaves the main window hidden.
    void stop(bool keepHidden);

    // Places, moves or removes the mark of one screen (given by its frame) over the brand button
    // its main view reports, in the view's window; a rectangle at most 1 wide removes it.
    void mark(const QRect &reported, const QRect &screenFrame);

    // Hides the main window while it is shown as the main window ("Pelmora", framed, wider than
    // 700), remembering where it was; hiding it again keeps the first place.
    void hideMainWindow();
    // Shows the main window it hid, at its old place, and forgets both.
    void restoreMainWindow();

    // Per screen in order: its desktop window, then its button bar.
    QList<LayerWindow *> windows() const;
    LayerWindow *markWindow(const QRect &screenFrame) const;
    int markCount() const;
    QWidget *hiddenMainWindow() const { return m_hiddenMain; }
    std::optional<QRect> savedGeometry() const { return m_savedGeometry; }

Q_SIGNALS:
    void isOnChanged(bool on);

private:
    void setOn(bool on);
    void buildScreen(const QRect &frame, const QRect &workArea);

    WeatherModel &m_model;
    FloatingLook &m_look;
    DesktopGeometry &m_geometry;
    DesktopActions m_actions;
    QPointer<QWidget> m_mainWindow;
    bool m_on = false;
    // Under the frame of their screen.
    LayerWindows<QRect> m_windows;
    LayerWindows<QRect> m_marks;
    QPointer<QWidget> m_hiddenMain;
    std::optional<QRect> m_savedGeometry;
};
