#pragma once

#include <QWidget>

#include <functional>

class LookPanel;
class WeatherModel;

// The Look panel on the desktop: a frameless window below the ordinary windows, as big as the
// panel, drawn as a dark rounded rectangle with a grey rim. `close` is what "Done", "Update
// wallpaper" and a click outside the application run.
class FloatingLookWindow : public QWidget
{
    Q_OBJECT

public:
    FloatingLookWindow(WeatherModel &model, std::function<void()> close);

    LookPanel *panel() const { return m_panel; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    LookPanel *m_panel;
    bool m_translucent = false;
};
