#pragma once

#include <QList>
#include <QRect>
#include <QString>

// One connected screen. `frame` is in logical pixels in the desktop's coordinates (y down);
// `scale` is the number of device pixels per logical pixel.
struct Screen
{
    QString name; // the connector, e.g. "DP-1": stable across launches, unique at a time
    QRect frame;
    double scale = 1.0;

    friend bool operator==(const Screen &, const Screen &) = default;
};

// The connected screens in a stable order: the primary screen first, then the others from left
// to right and top to bottom. A screen's index in this list is its number in the wallpaper's
// file names.
class Screens
{
public:
    virtual ~Screens() = default;

    virtual QList<Screen> list() const = 0;

    // Puts screens into the order above.
    static void sort(QList<Screen> &screens, const QString &primaryName);
    // The screen's place among the screens ordered by position (left to right, then top to
    // bottom), which desktops that number or name screens their own way agree on.
    static qsizetype placeByPosition(const Screen &screen, const QList<Screen> &screens);
};
