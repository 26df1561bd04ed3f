#include "TrayLabel.h"

#include "WindowActions.h"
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

namespace {

// Trays ask for icons of these sides, depending on the panel's height and the screen's scale.
constexpr int sides[] = {16, 22, 24, 32, 48, 64};

// The symbol on the left half and the temperature beside it, white with a dark edge so that it
// reads on light and dark panels.
QPixmap reading(int side, const QString &symbol, const QString &temperature)
{
    QPixmap pixmap(side, side);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);

    const int symbolSide = int(side * 0.48);
    painter.drawPixmap(QPointF(0, (side - symbolSide) / 2.0), Symbols::pixmap(symbol, symbolSide, Qt::white));

    const QRectF textBox(side * 0.46, 0, side * 0.54, side);
    QFont font = digitFont(side * 0.6, QFont::Bold);
    // Three characters at most ("-12" without its degree sign needs all of the room).
    while (QFontMetricsF(font).horizontalAdvance(temperature) > textBox.width() && font.pointSizeF() > 4)
        font.setPointSizeF(font.pointSizeF() * 0.9);
    const QFontMetricsF metrics(font);
    const QPointF baseline(textBox.right() - metrics.horizontalAdvance(temperature),
                           (side + metrics.capHeight()) / 2.0);
    QPainterPath text;
    text.addText(baseline, font, temperature);
    painter.setPen(QPen(QColor(0, 0, 0, 150), std::max(1.0, side / 16.0), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(text);
    painter.fillPath(text, Qt::white);
    return pixmap;
}

} // namespace

TrayLabel::TrayLabel(WeatherModel &model, WindowActions &actions, QObject *parent)
    : QObject(parent)
    , m_model(model)
    , m_menu(new QMenu)
{
    m_icon.setObjectName(QStringLiteral("trayIcon"));
    m_menu->setObjectName(QStringLiteral("trayMenu"));
    m_menu->addAction(actions.openMainWindow());
    m_menu->addAction(actions.openSettings());
    m_menu->addSeparator();
    m_menu->addAction(actions.checkForUpdates());
    m_menu->addSeparator();
    m_menu->addAction(actions.quit());
    m_icon.setContextMenu(m_menu);

    connect(&m_icon, &QSystemTrayIcon::activated, this, [&actions](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::Trigger)
            actions.openMainWindow()->trigger();
    });
    connect(&model, &WeatherModel::overviewChanged, this, &TrayLabel::sync);
    sync();
    m_icon.show();
}

TrayLabel::~TrayLabel()
{
    delete m_menu;
}

QIcon TrayLabel::iconFor(const std::optional<Overview> &overview)
{
    QIcon icon;
    if (!overview) {
        for (int side : sides)
            icon.addPixmap(Symbols::pixmap(QStringLiteral("cloud.rain"), side, Qt::white));
        return icon;
    }
    const CurrentWeather &now = overview->current;
    const QString symbol = conditionSymbol(now.weatherCode, now.isDay);
    const QString number = temperatureString(now.temperature).remove(u'°');
    for (int side : sides)
        icon.addPixmap(reading(side, symbol, number));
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
