#pragma once

#include "SettingsServices.h"

#include <QWidget>

class WeatherModel;

// The Settings window: "Pelmora Settings", 480 by 640, holding the settings form. Closing it
// throws it away; the next one starts afresh.
class SettingsWindow : public QWidget
{
    Q_OBJECT

public:
    SettingsWindow(WeatherModel &model, SettingsServices services, QWidget *parent = nullptr);

    // Shows the window, out of the minimised state, above the others, and gives it the focus.
    void bringToFront();
};
