/*
 * Registers the bundled font files and builds QFonts from pixel sizes. displayFont and digitFont
 * reduce a requested weight to the few weights each family is given. Both go through face(), which
 * fixes the family, weight and size. systemFont starts from the application font instead. Every
 * size passes through setPixelSize.
 */
#include "Fonts.h"

#include <QDir>
#include <QFontDatabase>
#include <QGuiApplication>

namespace {

// Qt selects faces by family and weight, never by a face's PostScript name.
const QString displayFamily = QStringLiteral("Bricolage Grotesque");
const QString digitFamily = QStringLiteral("Rajdhani");

// Font sizes are set in points; at the standard 96 dpi a point is 4/3 of a pixel.
void setPixelSize(QFont &font, qreal size)
{
    // A 20-pixel request becomes 20 × 72 / 96 = 15 points.
    font.setPointSizeF(size * 72.0 / 96.0);
}

QFont face(const QString &family, qreal size, QFont::Weight weight)
{
    QFont font(family);
    font.setWeight(weight);
    setPixelSize(font, size);
    return font;
}

} // namespace

void registerFonts()
{
    for (const QString &extension : {QStringLiteral("ttf"), QStringLiteral("otf")}) {
        for (const QString &folder : {QStringLiteral(":/"), QStringLiteral(":/Fonts/")}) {
            // Sorted by name, so the files register in the same order on every run.
            const QStringList files = QDir(folder).entryList({QStringLiteral("*.") + extension}, QDir::Files, QDir::Name);
            for (const QString &file : files)
                QFontDatabase::addApplicationFont(folder + file);
        }
    }
}

QFont displayFont(qreal size, QFont::Weight weight)
{
    // Weights not listed, such as Light or ExtraLight, fall to the default and get Normal.
    switch (weight) {
    case QFont::Bold:
    case QFont::ExtraBold:
    case QFont::Black:
        return face(displayFamily, size, QFont::Bold);
    case QFont::DemiBold:
        return face(displayFamily, size, QFont::DemiBold);
    case QFont::Medium:
        return face(displayFamily, size, QFont::Medium);
    default:
        return face(displayFamily, size, QFont::Normal);
    }
}

QFont digitFont(qreal size, QFont::Weight weight)
{
    switch (weight) {
    case QFont::Bold:
    case QFont::ExtraBold:
    case QFont::Black:
        return face(digitFamily, size, QFont::Bold);
    case QFont::DemiBold:
        return face(digitFamily, size, QFont::DemiBold);
    case QFont::Medium:
        return face(digitFamily, size, QFont::Medium);
    // Unlike displayFont, the light weights keep a light face here.
    case QFont::Light:
    case QFont::ExtraLight:
    case QFont::Thin:
        return face(digitFamily, size, QFont::Light);
    default:
        return face(digitFamily, size, QFont::Normal);
    }
}

QFont systemFont(qreal size, QFont::Weight weight)
{
    // Starts from the application font, so the platform's family and other attributes are kept and
    // only weight and size are replaced.
    QFont font = QGuiApplication::font();
    font.setWeight(weight);
    setPixelSize(font, size);
    return font;
}
