/*
 * Maps symbol names to icons through one fixed table that pairs each name with an optional
 * freedesktop theme name. Lookups scan the table. icon builds one QIcon per theme and symbol and
 * caches it, and the pixmap helpers render that icon either recoloured to a single colour or,
 * where the theme has the icon, in the theme's own colours. onLook picks between the two by the
 * light look.
 */
#include "Symbols.h"

#include <QHash>
#include <QPainter>

#include <utility>

namespace Symbols {

namespace {

// Symbol name, then its name in the freedesktop icon naming standard (empty where it has none).
constexpr std::pair<const char *, const char *> table[] = {
    // Weather
    {"sun.max.fill", "weather-clear"},
    {"moon.stars.fill", "weather-clear-night"},
    {"cloud.sun.fill", "weather-few-clouds"},
    {"cloud.moon.fill", "weather-few-clouds-night"},
    {"cloud.fill", "weather-overcast"},
    {"cloud.fog.fill", "weather-fog"},
    {"cloud.drizzle.fill", "weather-showers-scattered"},
    {"cloud.rain.fill", "weather-showers"},
    {"cloud.heavyrain.fill", "weather-showers"},
    {"cloud.sleet.fill", "weather-snow"},
    {"cloud.snow.fill", "weather-snow"},
    {"cloud.bolt.rain.fill", "weather-storm"},
    {"cloud.rain", "weather-showers"},
    {"drop", ""},
    {"drop.fill", ""},
    {"thermometer.medium", ""},
    {"location.fill", ""},
    {"mappin.and.ellipse", ""},
    {"clock.fill", ""},
    // Actions and controls
    {"photo.on.rectangle", "preferences-desktop-wallpaper"},
    {"arrow.triangle.2.circlepath", "view-refresh"},
    {"arrow.clockwise", "view-refresh"},
    {"arrow.up.left.and.arrow.down.right", "view-fullscreen"},
    {"arrow.down.right.and.arrow.up.left", "view-restore"},
    {"gearshape", "preferences-system"},
    {"gearshape.fill", "preferences-system"},
    {"slider.horizontal.3", ""},
    {"macwindow", ""},
    {"xmark", "window-close"},
    {"chevron.up", "go-up"},
    {"chevron.right", "go-next"},
    {"minus.circle.fill", "list-remove"},
    {"star", ""},
    {"star.fill", ""},
    // The maker's links
    {"globe", "applications-internet"},
    {"camera", "camera-photo"},
    {"music.note", "audio-x-generic"},
    {"pin", ""},
    {"at", ""},
};

// A linear scan over the table; the first row with a matching name is returned.
const std::pair<const char *, const char *> *entry(const QString &symbol)
{
    for (const auto &row : table) {
        if (symbol == QLatin1String(row.first))
            return &row;
    }
    return nullptr;
}

} // namespace

QStringList names()
{
    QStringList list;
    for (const auto &row : table)
        list.append(QString::fromLatin1(row.first));
    return list;
}

QString themeName(const QString &symbol)
{
    const auto *row = entry(symbol);
    // A name missing from the table and a row with an empty theme name both give an empty string,
    // so callers cannot tell these apart here.
    return row ? QString::fromLatin1(row->second) : QString();
}

QIcon icon(const QString &symbol)
{
    // Made once per symbol and icon theme: an icon keeps the pixmaps it renders, so views that
    // repaint often (a cross-fade repaints the whole window every frame) do not render the drawing
    // every time. Views draw on the main thread alone.
    static QHash<QString, QIcon> made;
    // The theme name is part of the key, so switching icon themes builds fresh icons instead of
    // returning ones resolved against the old theme; entries are never removed.
    const QString key = QIcon::themeName() + u'/' + symbol;
    if (const auto found = made.constFind(key); found != made.cend())
        return *found;
    // Unknown names give a null icon and are not cached, so every request for one scans the table
    // again.
    const auto *row = entry(symbol);
    if (!row)
        return {};
    const QIcon own(QStringLiteral(":/symbols/%1.svg").arg(symbol));
    const QString theme = QString::fromLatin1(row->second);
    // fromTheme falls back to the bundled SVG when the theme lacks the name; rows without a theme
    // name use the SVG directly.
    const QIcon icon = theme.isEmpty() ? own : QIcon::fromTheme(theme, own);
    made.insert(key, icon);
    return icon;
}

QPixmap pixmap(const QString &symbol, int extent, const QColor &color, qreal devicePixelRatio)
{
    // A null icon gives a null pixmap, which is returned as it is.
    QPixmap image = icon(symbol).pixmap(QSize(extent, extent), devicePixelRatio);
    if (image.isNull())
        return image;
    // Keep the drawing's coverage, take the colour.
    QPainter painter(&image);
    // SourceIn keeps each pixel's alpha from the rendered drawing and replaces its colour with
    // `color`, so any icon becomes a one-colour silhouette. The rectangle is in device-independent
    // units because that is the painter's space on a high-DPI pixmap.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(QRectF(QPointF(0, 0), image.deviceIndependentSize()), color);
    return image;
}

QPixmap multicolorPixmap(const QString &symbol, int extent, const QColor &fallback, qreal devicePixelRatio)
{
    const QString theme = themeName(symbol);
    // hasThemeIcon checks the user's theme itself, so a theme name whose icon is absent still
    // falls through to the bundled drawing in `fallback`.
    if (!theme.isEmpty() && QIcon::hasThemeIcon(theme))
        return QIcon::fromTheme(theme).pixmap(QSize(extent, extent), devicePixelRatio);
    return pixmap(symbol, extent, fallback, devicePixelRatio);
}

QPixmap onLook(const QString &symbol, int extent, const QColor &text, bool light, qreal devicePixelRatio)
{
    return light ? pixmap(symbol, extent, text, devicePixelRatio) : multicolorPixmap(symbol, extent, text, devicePixelRatio);
}

} // namespace Symbols
