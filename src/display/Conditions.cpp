/*
 * Maps a weather code to its wording and its day and night symbol names. Both public functions
 * read the one table in conditionFor, so text and symbol always agree for a code.
 */
#include "Conditions.h"

namespace {

struct Condition
{
    const char *text;
    const char *daySymbol;
    const char *nightSymbol;
};

constexpr Condition cloudy{"Cloudy", "cloud.fill", "cloud.fill"};

// Exact codes are matched first, then the ranges 51–57, 71–77 and 95–99. Any other code, such as 4
// or 100, gets the cloudy entry. The fields point to string literals, so returning the struct by
// value is enough.
Condition conditionFor(int code)
{
    switch (code) {
    case 0: return {"Clear", "sun.max.fill", "moon.stars.fill"};
    case 1: return {"Mostly clear", "cloud.sun.fill", "cloud.moon.fill"};
    case 2: return {"Partly cloudy", "cloud.sun.fill", "cloud.moon.fill"};
    case 3: return cloudy;
    case 45:
    case 48: return {"Fog", "cloud.fog.fill", "cloud.fog.fill"};
    case 61:
    case 63:
    case 80:
    case 81: return {"Rain", "cloud.rain.fill", "cloud.rain.fill"};
    case 65:
    case 82: return {"Heavy rain", "cloud.heavyrain.fill", "cloud.heavyrain.fill"};
    case 66:
    case 67: return {"Freezing rain", "cloud.sleet.fill", "cloud.sleet.fill"};
    case 85:
    case 86: return {"Snow", "cloud.snow.fill", "cloud.snow.fill"};
    default: break;
    }
    if (code >= 51 && code <= 57)
        return {"Drizzle", "cloud.drizzle.fill", "cloud.drizzle.fill"};
    if (code >= 71 && code <= 77)
        return {"Snow", "cloud.snow.fill", "cloud.snow.fill"};
    if (code >= 95 && code <= 99)
        return {"Thunderstorms", "cloud.bolt.rain.fill", "cloud.bolt.rain.fill"};
    return cloudy;
}

} // namespace

QString conditionText(int code)
{
    // The texts are plain ASCII literals, so reading them as Latin-1 keeps them unchanged.
    return QString::fromLatin1(conditionFor(code).text);
}

QString conditionSymbol(int code, bool isDay)
{
    const Condition condition = conditionFor(code);
    return QString::fromLatin1(isDay ? condition.daySymbol : condition.nightSymbol);
}
