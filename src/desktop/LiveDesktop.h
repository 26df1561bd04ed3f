#pragma once

#include "DesktopActions.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QString>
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
    LiveDesktop(WeatherModel &model, FloatingLook &look, DesktopGeometry &geometry, const DesktopActions &actions,
                QObject *parent = nullptr);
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

    // The application's main window: "Pelmora", framed, wider than 700.
    static QWidget *findMainWindow();
    // Hides the main window shown, remembering where it was; hiding it again keeps the first place.
    void hideMainWindow(QWidget *window);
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
    bool m_on = false;
    QList<QPointer<LayerWindow>> m_windows;
    // By the screen's frame as text.
    QHash<QString, QPointer<LayerWindow>> m_marks;
    QPointer<QWidget> m_hiddenMain;
    std::optional<QRect> m_savedGeometry;
};
