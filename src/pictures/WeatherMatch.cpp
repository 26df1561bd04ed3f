/*
 * Turns a forecast into sky, light and season words and ranks paintings against them. describe
 * maps the current weather code, wind, sun times and month to a Now. scoreHundredths adds a sky
 * term from the one-way affinity table to light and season terms, all in integer hundredths.
 * pickPainting ranks a catalog by that score and picks by seed among the near-best. skyAffinity
 * and matchScore return the same integers divided by 100.
 */
#include "WeatherMatch.h"

#include "PictureChoice.h"

#include <algorithm>
#include <vector>

namespace WeatherMatch {

namespace {

// Scores are kept in hundredths: every weight is a whole number of them, so equal scores stay
// exactly equal and the near-best margin is exact.
constexpr int skyWeight = 6;
// A picture with no recorded sky gets this small share, so it ranks a little above an unrelated
// sky (0) but far below an exact one (100).
constexpr int emptySkyAffinity = 15;
constexpr int nearBestMargin = 150;
constexpr qint64 minimumPool = 3;

struct Affinity
{
    QStringView wanted;
    QStringView picture;
    int hundredths;
};

// How well a picture's sky suits the wanted one; deliberately not symmetric.
constexpr Affinity affinities[] = {
    {u"clear", u"partly", 70},
    {u"partly", u"clear", 70},   {u"partly", u"overcast", 50}, {u"partly", u"wind", 40},
    {u"overcast", u"partly", 50}, {u"overcast", u"fog", 60},  {u"overcast", u"rain", 60}, {u"overcast", u"storm", 40},
    {u"fog", u"overcast", 70},   {u"fog", u"rain", 40},
    {u"rain", u"storm", 70},     {u"rain", u"overcast", 60},  {u"rain", u"fog", 40},     {u"rain", u"wind", 30},
    {u"storm", u"rain", 70},     {u"storm", u"wind", 60},     {u"storm", u"overcast", 40},
    {u"snow", u"overcast", 40},  {u"snow", u"fog", 30},
    {u"wind", u"storm", 60},     {u"wind", u"partly", 40},    {u"wind", u"rain", 30},
};

// The same sky gives 100 even when both are empty. Otherwise an empty picture sky gives 15.
// Otherwise the table is searched by (wanted, picture), and a pair not in it gives 0: wanted
// "snow" with picture "fog" is 30, while wanted "fog" with picture "snow" is 0.
int affinityHundredths(const QString &pictureSky, const QString &wantedSky)
{
    if (pictureSky == wantedSky)
        return 100;
    if (pictureSky.isEmpty())
        return emptySkyAffinity;
    for (const Affinity &entry : affinities) {
        if (entry.wanted == wantedSky && entry.picture == pictureSky)
            return entry.hundredths;
    }
    return 0;
}

// Sky counts up to 600 (6 × 100), light from −200 to +200, and season from −250 to +150. Example:
// a partly/day/summer picture under clear, day, summer weather scores 6 × 70 + 200 + 150 = 770,
// which matchScore reports as 7.7.
int scoreHundredths(const QString &sky, const QString &light, const QString &season, const Now &now)
{
    int score = skyWeight * affinityHundredths(sky, now.sky);
    const auto isDayNight = [](const QString &a, const QString &b) { return a == u"day" && b == u"night"; };
    if (light == now.light)
        score += 200;
    else if (isDayNight(light, now.light) || isDayNight(now.light, light))
        score -= 200;
    else if (light == u"golden" || now.light == u"golden")
        score += 50;
    if (!season.isEmpty()) {
        score += season == now.season ? 150 : -100;
        const bool opposite = (season == u"winter" && now.season == u"summer")
                              || (season == u"summer" && now.season == u"winter");
        // Winter against summer costs −100 and then 150 more, −250 in all.
        if (opposite)
            score -= 150;
    }
    return score;
}

// Unlisted codes, negative ones included, fall back to "overcast".
QString skyForCode(int code)
{
    if (code == 0 || code == 1)
        return QStringLiteral("clear");
    if (code == 2)
        return QStringLiteral("partly");
    if (code == 3)
        return QStringLiteral("overcast");
    if (code == 45 || code == 48)
        return QStringLiteral("fog");
    if ((code >= 71 && code <= 77) || code == 85 || code == 86)
        return QStringLiteral("snow");
    if (code >= 95 && code <= 99)
        return QStringLiteral("storm");
    if ((code >= 51 && code <= 67) || (code >= 80 && code <= 82))
        return QStringLiteral("rain");
    return QStringLiteral("overcast");
}

// True only when the sun time is known and lies strictly less than an hour before or after `at`.
bool nearSun(const std::optional<QDateTime> &sunTime, const QDateTime &at)
{
    return sunTime && qAbs(at.msecsTo(*sunTime)) < 3600 * 1000;
}

} // namespace

Now describe(const Overview &overview, const QList<ForecastSlot> &slots, std::optional<Coordinate> location,
             const QDateTime &at)
{
    Now now;
    const int code = overview.current.weatherCode;
    now.sky = skyForCode(code);
    // Gusts count for less than steady wind; rain, snow and storms keep their own sky.
    const double gust = slots.isEmpty() ? 0 : 0.7 * slots.first().windGust;
    const double wind = std::max(overview.current.windSpeed.value_or(0), gust);
    // Only codes up to 50 (here clear, cloud and fog) can become "wind". Example: a current speed
    // of 30 and a first-slot gust of 60 give max(30, 42) = 42, which is windy.
    if (code <= 50 && wind >= 40)
        now.sky = QStringLiteral("wind");

    const DaySlot *today = overview.days.isEmpty() ? nullptr : &overview.days.first();
    // Golden light needs both of today's sun times; if either is missing, the day flag decides.
    if (today && today->sunrise && today->sunset && (nearSun(today->sunrise, at) || nearSun(today->sunset, at)))
        now.light = QStringLiteral("golden");
    else
        now.light = overview.current.isDay ? QStringLiteral("day") : QStringLiteral("night");

    static const QString seasons[] = {QStringLiteral("winter"), QStringLiteral("spring"), QStringLiteral("summer"),
                                      QStringLiteral("autumn")};
    // December to February is the first quarter; the south is half a year on.
    int quarter = (at.toLocalTime().date().month() % 12) / 3;
    if (location && location->latitude < 0)
        quarter = (quarter + 2) % 4;
    now.season = seasons[quarter];
    return now;
}

double skyAffinity(const QString &pictureSky, const QString &wantedSky)
{
    return affinityHundredths(pictureSky, wantedSky) / 100.0;
}

double matchScore(const QString &sky, const QString &light, const QString &season, const Now &now)
{
    return scoreHundredths(sky, light, season, now) / 100.0;
}

std::optional<Painting> pickPainting(const QList<Painting> &list, const Now &now, qint64 seed, qint64 poolSize)
{
    if (list.isEmpty())
        return std::nullopt;
    struct Scored
    {
        int score;
        qsizetype position;
    };
    std::vector<Scored> ranked;
    ranked.reserve(list.size());
    for (qsizetype i = 0; i < list.size(); ++i)
        ranked.push_back({scoreHundredths(list[i].sky, list[i].light, list[i].season, now), i});
    // Stable: equal scores keep the catalog's order.
    std::stable_sort(ranked.begin(), ranked.end(), [](const Scored &a, const Scored &b) { return a.score > b.score; });

    // Example: scores 900, 800, 500, 400 with poolSize 5 give a threshold of 750 and two
    // near-best. That is fewer than three, so the pool widens to min(5, 4) = 4.
    const int threshold = ranked.front().score - nearBestMargin;
    const auto nearBest = std::find_if(ranked.begin(), ranked.end(), [threshold](const Scored &s) { return s.score < threshold; });
    const qint64 k = std::max<qint64>(poolSize, 1);
    qint64 pool = std::min<qint64>(k, nearBest - ranked.begin());
    // A lone clear winner still leaves room for variety.
    if (pool < minimumPool)
        pool = std::min<qint64>(k, qint64(ranked.size()));
    return list[ranked[wrappedIndex(seed, pool)].position];
}

} // namespace WeatherMatch
