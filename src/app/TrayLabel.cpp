/*
 * Draws the tray icon from the model's current weather and redraws it on each overview change. fit
 * chooses one of three layouts for an icon side, reading draws that layout on the plate from
 * onPlate, and iconFor repeats this for every side in sides so the tray can pick the nearest. The
 * context menu is built once, in the constructor.
 */
#include "TrayLabel.h"

#include "WindowActions.h"
#include "display/Colors.h"
#include "display/Conditions.h"
#include "display/Formatting.h"
#include "model/WeatherModel.h"
#include "views/Fonts.h"
#include "views/Symbols.h"

#include <QAction>
#include <QFontMetricsF>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <array>
#include <functional>

namespace {

// Trays ask for icons of these sides, depending on the panel's height and the screen's scale.
constexpr int sides[] = {16, 22, 24, 32, 48, 64};

// The reading stands on a dark plate of its own, so that it reads on light and dark panels alike.
constexpr qreal plateRadius = 0.22;
// These constants are fractions of the icon's side: on a 22-pixel icon the margin is 1.1 pixels
// and the symbol's share 8.36.
constexpr qreal margin = 0.05;
constexpr qreal symbolShare = 0.38;
// Digits smaller than this give way to the symbol and then the degree sign first.
constexpr qreal smallestCapHeight = 0.4;
// At most 0.62 of the side, 13.64 pixels on a 22-pixel icon, even when the width would allow more.
constexpr qreal largestCapHeight = 0.62;
const QChar minusSign(0x2212);

// The path's origin is the text's baseline, so most of its ink lies above y = 0.
QPainterPath textPath(const QString &text, qreal size)
{
    QPainterPath path;
    path.addText(QPointF(0, 0), digitFont(size, QFont::Bold), text);
    return path;
}

// Every icon starts as a transparent square with a rounded navy plate of corner radius 0.22 of the
// side; draw paints on top with the same painter.
QPixmap onPlate(int side, const std::function<void(QPainter &)> &draw)
{
    QPixmap pixmap(side, side);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(nightNavy());
    painter.drawRoundedRect(QRectF(0, 0, side, side), side * plateRadius, side * plateRadius);
    draw(painter);
    return pixmap;
}

QPixmap reading(int side, const QString &symbol, const QString &temperature)
{
    const TrayLabel::Reading fitted = TrayLabel::fit(side, temperature);
    return onPlate(side, [&](QPainter &painter) {
        const qreal inset = side * margin;
        qreal left = inset;
        if (fitted.symbol) {
            // Truncated to whole pixels: 22 × 0.38 gives 8, and left moves that far past the
            // inset.
            const int symbolSide = int(side * symbolShare);
            painter.drawPixmap(QPointF(inset, (side - symbolSide) / 2.0), Symbols::pixmap(symbol, symbolSide, Qt::white));
            left += symbolSide;
        }
        // The ink centred in the room left, the digits' middle at the icon's middle.
        QPainterPath text = textPath(fitted.text, fitted.size);
        const QRectF ink = text.boundingRect();
        const qreal capHeight = QFontMetricsF(digitFont(fitted.size, QFont::Bold)).capHeight();
        // Horizontally, the ink's left edge moves to where the ink sits centred between left and
        // the right inset. Vertically, the baseline goes to (side + capHeight) / 2, half a cap
        // height below the middle, so the capitals are centred.
        text.translate((left + side - inset - ink.width()) / 2 - ink.left(), (side + capHeight) / 2);
        painter.fillPath(text, Qt::white);
    });
}

} // namespace

TrayLabel::Reading TrayLabel::fit(int side, const QString &temperature)
{
    // The locale's hyphen-minus becomes the font's own minus, as wide and as heavy as a digit.
    QString text = temperature;
    text.replace(u'-', minusSign);
    QString bare = text;
    bare.remove(u'°');

    // Sizes scale the ink in proportion: measured once at a size of 100.
    constexpr qreal reference = 100;
    // Cap height per unit of font size: a size s has a cap height of s × capPerSize.
    const qreal capPerSize = QFontMetricsF(digitFont(reference, QFont::Bold)).capHeight() / reference;
    const qreal room = side * (1 - 2 * margin);
    const auto sizeFor = [&](const QString &shown, qreal width) {
        const QRectF ink = textPath(shown, reference).boundingRect();
        // Takes the largest size at which the ink fits both the given width and the inner height,
        // capped by the largest cap height, scaled back from the reference size.
        return std::min({width / ink.width(), room / ink.height(), side * largestCapHeight / capPerSize}) * reference;
    };
    const std::array<Reading, 3> choices{
        Reading{true, text, sizeFor(text, room - side * symbolShare)},
        Reading{false, text, sizeFor(text, room)},
        Reading{false, bare, sizeFor(bare, room)},
    };
    for (const Reading &choice : choices) {
        // The first choice whose cap height reaches 0.4 of the side wins (8.8 pixels on a 22-pixel
        // icon), so the symbol is dropped before the degree sign.
        if (choice.size * capPerSize >= side * smallestCapHeight)
            return choice;
    }
    // When even the bare digits stay smaller, they are shown at whatever size fits.
    return choices.back();
}
TrayLabel::TrayLabel(WeatherModel &model, WindowActions &actions, QObject *parent)
    : QObject(parent)
    , m_model(model)
    , m_menu(new QMenu)
{
    m_icon.setObjectName(QStringLiteral("trayIcon"));
    m_menu->setObjectName(QStringLiteral("trayMenu"));
    QAction *showPanel = m_menu->addAction(QStringLiteral("Show Panel"));
    showPanel->setObjectName(QStringLiteral("showPanel"));
    connect(showPanel, &QAction::triggered, this, &TrayLabel::panelRequested);
    m_menu->addAction(actions.openMainWindow());
    m_menu->addAction(actions.openSettings());
    m_menu->addSeparator();
    m_menu->addAction(actions.checkForUpdates());
    m_menu->addSeparator();
    m_menu->addAction(actions.quit());
    m_icon.setContextMenu(m_menu);

    connect(&m_icon, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::Trigger)
            Q_EMIT panelRequested();
    });
    connect(&model, &WeatherModel::overviewChanged, this, &TrayLabel::sync);
    // Set once before show, so the icon first appears with its picture and tooltip.
    sync();
    m_icon.show();
}

TrayLabel::~TrayLabel()
{
    // The menu has no parent, since this object is not a widget, so it is deleted here.
    delete m_menu;
}

QIcon TrayLabel::iconFor(const std::optional<Overview> &overview)
{
    QIcon icon;
    if (!overview) {
        for (int side : sides) {
            icon.addPixmap(onPlate(side, [side](QPainter &painter) {
                // The cloud takes 0.8 of the side, centred, leaving two margins on each side.
                const int cloudSide = int(side * (1 - 4 * margin));
                const qreal at = (side - cloudSide) / 2.0;
                painter.drawPixmap(QPointF(at, at), Symbols::pixmap(QStringLiteral("cloud.rain"), cloudSide, Qt::white));
            }));
        }
        return icon;
    }
    const CurrentWeather &now = overview->current;
    const QString symbol = conditionSymbol(now.weatherCode, now.isDay);
    const QString temperature = temperatureString(now.temperature);
    for (int side : sides)
        icon.addPixmap(reading(side, symbol, temperature));
    return icon;
}

QString TrayLabel::toolTipFor(const std::optional<Overview> &overview)
{
    if (!overview)
        return QStringLiteral("Pelmora");
    return temperatureString(overview->current.temperature) + u' ' + conditionText(overview->current.weatherCode);
}

void TrayLabel::sync()
{
    const std::optional<Overview> overview = m_model.overview();
    m_icon.setIcon(iconFor(overview));
    m_icon.setToolTip(toolTipFor(overview));
}
