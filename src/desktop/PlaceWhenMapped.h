#pragma once

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QWidget>

#include <functional>

// Gives a shown window its place once more at its first exposure, when the window manager has
// taken it: the window manager may have placed it elsewhere (clear of a panel, say), and a place
// given before may be read against window borders it had not told yet. A window never exposed in
// the first seconds is left where it is, so that a later exposure never moves a window the user
// has moved meanwhile. Deletes itself.
class PlaceWhenMapped : public QObject
{
public:
    // `window` has its native window; `geometry` tells the place it is to have then.
    PlaceWhenMapped(QWidget &window, std::function<QRect()> geometry);

    // Gives a window its place, anew even where it still reads the same: Qt sends no place equal
    // to the one it holds, where the window manager may have put the window elsewhere.
    static void place(QWidget &window, const QRect &geometry);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<QWidget> m_window;
    std::function<QRect()> m_geometry;
};
