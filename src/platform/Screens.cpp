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
