/*
 * Orders screens for numbering: sort puts the named primary first, then by left edge, top edge and
 * name.
 */
#include "Screens.h"

#include <algorithm>

void Screens::sort(QList<Screen> &screens, const QString &primaryName)
{
    std::stable_sort(screens.begin(), screens.end(), [&](const Screen &a, const Screen &b) {
        const bool aPrimary = a.name == primaryName;
        const bool bPrimary = b.name == primaryName;
        if (aPrimary != bPrimary)
            return aPrimary;
        if (a.frame.x() != b.frame.x())
            return a.frame.x() < b.frame.x();
        if (a.frame.y() != b.frame.y())
            return a.frame.y() < b.frame.y();
        return a.name < b.name;
    });
}

// Counts the screens ahead by position alone. Example: frames at (0,0), (1920,0) and (1920,1080)
// give the last place 2; the screen itself is never counted.
qsizetype Screens::placeByPosition(const Screen &screen, const QList<Screen> &screens)
{
    qsizetype place = 0;
    for (const Screen &other : screens) {
        const bool before = other.frame.x() != screen.frame.x() ? other.frame.x() < screen.frame.x()
                                                                : other.frame.y() < screen.frame.y();
        if (before)
            ++place;
    }
    return place;
}
