#pragma once

#include <QColor>
#include <QIcon>
#include <QPixmap>
#include <QString>
#include <QStringList>

// The one way the views draw icons. Icons are named by symbol names ("cloud.sun.fill"); each
// stands for a freedesktop icon-theme name where the icon naming standard has one, and our own
// drawing (resources/symbols) serves where it has none or the user's theme lacks the icon.
namespace Symbols {

// Every symbol name the views draw.
QStringList names();
// The icon-theme name of a symbol; empty when only our own drawing stands for it.
QString themeName(const QString &symbol);
// The symbol as an icon; a null icon for a name that is not in the table.
QIcon icon(const QString &symbol);
// The symbol in one colour, `extent` device-independent pixels square.
QPixmap pixmap(const QString &symbol, int extent, const QColor &color, qreal devicePixelRatio = 1);
// The symbol in its own colours: the icon theme's where the theme has it; otherwise our own
// drawing, which has none, in `fallback`.
QPixmap multicolorPixmap(const QString &symbol, int extent, const QColor &fallback, qreal devicePixelRatio = 1);
// The symbol on the text look: in the text colour on the light look, in its own colours (the
// text colour where it has none) on the dark one.
QPixmap onLook(const QString &symbol, int extent, const QColor &text, bool light, qreal devicePixelRatio = 1);

} // namespace Symbols
