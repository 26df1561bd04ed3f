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
// tooltip of both, or the rain cloud alone before there is a forecast; on a dark plate, since a
// tray does not tell the colour of the panel under it. A left click asks for the tray panel, and
// so does the first item of the context menu (some trays only give the menu); the rest of the
// menu holds the window actions.
class TrayLabel : public QObject
{
    Q_OBJECT

public:
    TrayLabel(WeatherModel &model, WindowActions &actions, QObject *parent = nullptr);
    ~TrayLabel() override;

    QSystemTrayIcon &icon() { return m_icon; }

    // How a temperature ("−12°") fits an icon of a side: the digits as large as the room allows,
    // the condition symbol before them and the degree sign after them only while the digits stay
    // readable, the symbol giving way first.
    struct Reading
    {
        bool symbol = false;
        QString text;
        // The digit font's size.
        qreal size = 0;
    };
    static Reading fit(int side, const QString &temperature);

    // The reading, or the rain cloud before the first forecast, white on a dark plate.
    static QIcon iconFor(const std::optional<Overview> &overview);
    static QString toolTipFor(const std::optional<Overview> &overview);

Q_SIGNALS:
    void panelRequested();

private:
    void sync();

    WeatherModel &m_model;
    QSystemTrayIcon m_icon;
    QMenu *m_menu;
};
