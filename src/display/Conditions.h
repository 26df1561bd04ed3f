#pragma once

#include <QString>

// What a WMO weather interpretation code says, for every view that shows weather.

// The condition in words; it depends on the code alone. Unknown codes read "Cloudy".
QString conditionText(int code);
// The symbol name of the condition (draw it through Symbols); only codes 0, 1 and 2 have a
// night form. Unknown codes give "cloud.fill".
QString conditionSymbol(int code, bool isDay);
