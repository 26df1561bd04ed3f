#pragma once

#include <QObject>
#include <QPointer>

class FloatingLookWindow;
class QAbstractButton;
class QWidget;
class WeatherModel;
struct DesktopGeometry;

// The one floating Look window of the desktop, when it is open. The desktop's Look buttons open
// it, or close it when it is open; the live desktop and the overlays close it when they go.
class FloatingLook : public QObject
{
    Q_OBJECT

public:
    FloatingLook(WeatherModel &model, const DesktopGeometry &geometry, QObject *parent = nullptr);
    ~FloatingLook() override;

    bool isOpen() const;
    FloatingLookWindow *window() const;

    // Opens the window in place of any earlier one, on the screen of `opener` (the Look button that
    // asks), else on the screen under the pointer, else on the primary screen. `bar` puts it above
    // the icon of the info bar it was opened from instead of the live desktop's mark.
    void open(bool bar, const QWidget *opener = nullptr);
    // Takes the window away and forgets it.
    void close();
    // Makes `button` a desktop Look button: each click opens the window from it (see `open`), or
    // closes it when it is open. The window holds the state, so the button is not checkable.
    void attach(QAbstractButton &button, bool bar);

private:
    WeatherModel &m_model;
    const DesktopGeometry &m_geometry;
    QPointer<FloatingLookWindow> m_window;
};
