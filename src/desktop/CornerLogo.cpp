/*
 * Provides a button that fills its window and paints the brand icon, scaled and faded by a hover
 * progress between 0 and 1. The m_hover animation moves that progress toward 1 on enter and back
 * to 0 on leave. A click triggers the open-main-window action through DesktopActions::runOnClick.
 * A right click pops up a menu built from the shared actions plus two calls to the desktop layer.
 * The logo repaints when the text-look setting changes or the model's light look changes.
 */
#include "CornerLogo.h"

#include "MenuItems.h"
#include "model/DesktopLayer.h"
#include "model/WeatherModel.h"
#include "views/SubtleBrandIcon.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QMenu>
#include <QPainter>

namespace {

constexpr qreal iconSide = 40;
constexpr qreal restingOpacity = 0.8;
constexpr qreal hoverGrowth = 0.06;
constexpr int hoverMilliseconds = 150;

} // namespace

CornerLogo::CornerLogo(WeatherModel &model, const DesktopActions &actions, QWidget *parent)
    : QAbstractButton(parent)
    , m_model(model)
    , m_menu(new QMenu(this))
{
    setObjectName(QStringLiteral("cornerLogo"));
    setToolTip(QStringLiteral("Open Pelmora"));
    setAccessibleName(QStringLiteral("Open Pelmora"));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
    // It fills its window.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    DesktopActions::runOnClick(*this, actions.openMainWindow);

    m_hover.setStartValue(0.0);
    // With both ends at 0, hover() reads 0 until the pointer first enters.
    m_hover.setEndValue(0.0);
    m_hover.setDuration(hoverMilliseconds);
    m_hover.setEasingCurve(QEasingCurve::OutQuad);
    // Each animation step repaints, so the opacity and scale follow the progress.
    connect(&m_hover, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));

    m_menu->setObjectName(QStringLiteral("cornerLogoMenu"));
    // Separators stay visible, even at the menu's edges.
    m_menu->setSeparatorsCollapsible(false);
    MenuItems::add(*m_menu, QStringLiteral("Open the Pelmora window"), QStringLiteral("openWindowItem"),
                   actions.openMainWindow, false);
    MenuItems::add(*m_menu, QStringLiteral("Full screen"), QStringLiteral("fullScreenItem"), actions.fullScreen, false);
    QAction *showBar = m_menu->addAction(QStringLiteral("Show the info bar"));
    showBar->setObjectName(QStringLiteral("showInfoBarItem"));
    // The desktop layer is looked up only when the item is chosen.
    connect(showBar, &QAction::triggered, this, [] { DesktopLayer::current().showInfoBar(); });
    QAction *hideMark = m_menu->addAction(QStringLiteral("Hide this button"));
    hideMark->setObjectName(QStringLiteral("hideCornerMarkItem"));
    connect(hideMark, &QAction::triggered, this, [] { DesktopLayer::current().hideCornerMark(); });
    m_menu->addSeparator();
    MenuItems::add(*m_menu, QStringLiteral("Turn off Pelmora wallpaper"), QStringLiteral("wallpaperOffItem"),
                   actions.wallpaperOff, false);

    connect(&model.settings(), &StoredSettings::changed, this, [this](const QString &key) {
        // Other settings changes do not repaint.
        if (key == Keys::textLook.name)
            update();
    });
    connect(&model, &WeatherModel::lightLookChanged, this, qOverload<>(&QWidget::update));
}

qreal CornerLogo::hover() const
{
    return m_hover.currentValue().toReal();
}

qreal CornerLogo::iconOpacity() const
{
    // For example, a hover of 0.5 gives opacity 0.9.
    return restingOpacity + (1 - restingOpacity) * hover();
}

qreal CornerLogo::iconScale() const
{
    // A hover of 0.5 gives scale 1.03.
    return 1 + hoverGrowth * hover();
}

void CornerLogo::hoverTo(qreal progress)
{
    m_hover.stop();
    // The animation restarts from the current value, so a reversal partway through continues
    // smoothly. Leaving at 0.4 animates from 0.4 to 0 over the full 150 ms.
    m_hover.setStartValue(hover());
    m_hover.setEndValue(progress);
    m_hover.start();
}

void CornerLogo::enterEvent(QEnterEvent *event)
{
    hoverTo(1);
    QAbstractButton::enterEvent(event);
}

void CornerLogo::leaveEvent(QEvent *event)
{
    hoverTo(0);
    QAbstractButton::leaveEvent(event);
}

void CornerLogo::contextMenuEvent(QContextMenuEvent *event)
{
    // popup shows the menu at the click's screen position without blocking.
    m_menu->popup(event->globalPos());
}

void CornerLogo::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QPointF centre = QRectF(rect()).center();
    // Translating to the centre before scaling makes the icon grow about its middle rather than
    // its corner.
    painter.translate(centre);
    painter.scale(iconScale(), iconScale());
    painter.setOpacity(iconOpacity());
    // The 40-pixel square is centred on the origin, which the translation has moved to the
    // widget's centre.
    SubtleBrandIcon::paint(painter, QRectF(-iconSide / 2, -iconSide / 2, iconSide, iconSide), true,
                           m_model.isLightLook());
}
