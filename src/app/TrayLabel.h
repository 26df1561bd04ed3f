#pragma once

#include "weather/WeatherValues.h"

#include <QIcon>
#include <QObject>
#include <QSystemTrayIcon>

#include <optional>

class QMenu;
class WeatherModel;
class WindowActions;

// Pelmora in the tray: the temperature drawn into the icon beside the condition symbol, with a
// tooltip of both, or the rain cloud alone before there is a forecast. A left click opens the
// main window; the context menu holds the window actions.
class TrayLabel : public QObject
{
    Q_OBJECT

public:
    TrayLabel(WeatherModel &model, WindowActions &actions, QObject *parent = nullptr);
    ~TrayLabel() override;

    QSystemTrayIcon &icon() { return m_icon; }

    static QIcon iconFor(const std::optional<Overview> &overview);
    static QString toolTipFor(const std::optional<Overview> &overview);

private:
    void sync();

    WeatherModel &m_model;
    QSystemTrayIcon m_icon;
    QMenu *m_menu;
};
