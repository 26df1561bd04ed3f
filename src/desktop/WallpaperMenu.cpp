/*
 * Builds the Wallpaper capsule button and its menu, then keeps the button's look and the view
 * picker in step with the model and the settings. The constructor fills the menu in groups split
 * by dividers, opens it through popUp when the button is pressed, and calls sync once at the end
 * so the picker is right before the menu first shows. sizeHint and paintEvent measure the same row
 * of photo symbol, label and chevron, with `spacing` between them, so the painted row fits the
 * width the hint asks for.
 */
#include "WallpaperMenu.h"

#include "MenuItems.h"
#include "model/DesktopLayer.h"
#include "model/WeatherModel.h"
#include "views/CapsulePainting.h"
#include "views/Symbols.h"

#include <QAction>
#include <QActionGroup>
#include <QCoreApplication>
#include <QCursor>
#include <QFontMetricsF>
#include <QMenu>
#include <QPainter>
#include <QTimer>

namespace {

// The photo at the size of an 11-point semibold glyph, the chevron of a 9-point bold one.
constexpr int photoExtent = 12;
constexpr int chevronExtent = 9;

} // namespace

WallpaperMenu::WallpaperMenu(bool fullScreen, WeatherModel &model, StoredSettings &settings,
                             const DesktopActions &actions, QWidget *parent)
    : CapsuleButton(parent)
    , m_model(model)
    , m_settings(settings)
    , m_menu(new QMenu(this))
{
    setObjectName(QStringLiteral("wallpaperMenu"));
    setText(QStringLiteral("Wallpaper"));
    setAccessibleName(QStringLiteral("Wallpaper"));
    setFocusPolicy(Qt::NoFocus);

    m_menu->setObjectName(QStringLiteral("wallpaperMenuItems"));
    // Its dividers stand for the groups even where a group has no item here.
    m_menu->setSeparatorsCollapsible(false);

    MenuItems::add(*m_menu, QStringLiteral("Settings…"), QStringLiteral("settingsItem"), actions.openSettings, true);
    MenuItems::add(*m_menu, QStringLiteral("Open the Pelmora window"), QStringLiteral("openWindowItem"),
                   actions.openMainWindow, true);
    m_menu->addSeparator();
    auto *view = new QActionGroup(m_menu);
    view->setObjectName(QStringLiteral("viewPicker"));
    // Each call adds one checkable item to the exclusive `view` group. Its trigger hands `mode` (0
    // for Complete, 1 for Simple) to DesktopLayer through MenuItems::later rather than setting it
    // on the spot.
    const auto option = [&](const QString &text, const QString &name, int mode) {
        QAction *item = m_menu->addAction(text);
        item->setObjectName(name);
        item->setCheckable(true);
        item->setActionGroup(view);
        connect(item, &QAction::triggered, this,
                [mode] { MenuItems::later([mode] { DesktopLayer::current().setViewMode(mode); }); });
        return item;
    };
    m_complete = option(QStringLiteral("Complete: weather, time and clocks"), QStringLiteral("completeItem"), 0);
    m_simple = option(QStringLiteral("Simple: just the picture"), QStringLiteral("simpleItem"), 1);
    MenuItems::add(*m_menu, QStringLiteral("Wallpaper only"), QStringLiteral("wallpaperOnlyItem"), actions.wallpaperOnly,
                   true);
    m_menu->addSeparator();
    // On the live desktop this item is left out, so the group between the two dividers has no
    // item.
    if (!fullScreen) {
        QAction *hide = m_menu->addAction(QStringLiteral("Hide the info bar"));
        hide->setObjectName(QStringLiteral("hideInfoBarItem"));
        connect(hide, &QAction::triggered, this, [] { DesktopLayer::current().hideInfoBar(); });
    }
    m_menu->addSeparator();
    MenuItems::add(*m_menu, QStringLiteral("Turn off Pelmora wallpaper"), QStringLiteral("wallpaperOffItem"),
                   actions.wallpaperOff, false);

    // The menu opens on the press, not on a full click.
    connect(this, &QAbstractButton::pressed, this, &WallpaperMenu::popUp);
    // While the menu holds the pointer the button hears nothing of the pointer leaving it, and
    // would stay raised: once the menu has gone, a pointer elsewhere ends the hover.
    connect(m_menu, &QMenu::aboutToHide, this, [this] {
        // The check waits one turn of the event loop, so the pointer is read once the menu has
        // gone. A made-up Leave is sent only when the pointer lies outside the button's rect; a
        // pointer still over the button keeps the hover.
        QTimer::singleShot(0, this, [this] {
            if (!rect().contains(mapFromGlobal(QCursor::pos()))) {
                QEvent leave(QEvent::Leave);
                QCoreApplication::sendEvent(this, &leave);
            }
        });
    });
    // A stored view-mode change re-checks the picker. A change of light look repaints, since
    // paintEvent picks its colours from isLightLook.
    connect(&settings, &StoredSettings::viewModeChanged, this, &WallpaperMenu::sync);
    connect(&model, &WeatherModel::lightLookChanged, this, qOverload<>(&QWidget::update));
    sync();
}

// Any stored value other than ViewMode::Simple checks Complete. Checking one action of the
// exclusive group unchecks the other.
void WallpaperMenu::sync()
{
    // The picker shows Complete or Simple, also in the Wallpaper mode.
    (m_settings.viewModeUnderWallpaper() == ViewMode::Simple ? m_simple : m_complete)->setChecked(true);
}

// The menu's top-left is placed one menu height above the button's top-left, so the menu's bottom
// edge meets the button's top. For example, a menu 200 high over a button at global y 1000 spans
// 800 to 1000. popup returns at once, and setDown(false) then lets the button up rather than
// leaving it drawn pressed while the menu is open.
void WallpaperMenu::popUp()
{
    // The menu opens upwards, away from the screen's lower edge where the button sits.
    const QSize size = m_menu->sizeHint();
    m_menu->popup(mapToGlobal(QPoint(0, -size.height())));
    setDown(false);
}

// The content width adds the photo, a gap, the label's advance, a gap and the chevron. sizeAround,
// from CapsuleButton, turns that width into the capsule's size.
QSize WallpaperMenu::sizeHint() const
{
    const qreal textWidth = QFontMetricsF(labelFont()).horizontalAdvance(text());
    return sizeAround(photoExtent + spacing + textWidth + spacing + chevronExtent);
}

void WallpaperMenu::paintEvent(QPaintEvent *)
{
    const bool light = m_model.isLightLook();
    const QRectF bounds(rect());
    QPainter painter(this);
    paintCapsule(painter, light);

    const QColor colour = CapsulePainting::foreground(light);
    const qreal ratio = devicePixelRatioF();
    const QFontMetricsF metrics(labelFont());
    const qreal textWidth = metrics.horizontalAdvance(text());
    // The row is centred on the spare width. For example, a button 120 wide with 100 of content
    // starts the photo at x = 10.
    qreal x = (bounds.width() - (photoExtent + spacing + textWidth + spacing + chevronExtent)) / 2;
    painter.drawPixmap(QPointF(x, (bounds.height() - photoExtent) / 2),
                       Symbols::pixmap(QStringLiteral("photo.on.rectangle"), photoExtent, colour, ratio));
    x += photoExtent + spacing;
    painter.setFont(labelFont());
    painter.setPen(colour);
    painter.drawText(QRectF(x, 0, textWidth + 1, bounds.height()), Qt::AlignVCenter | Qt::AlignLeft, text());
    x += textWidth + spacing;
    painter.drawPixmap(QPointF(x, (bounds.height() - chevronExtent) / 2),
                       Symbols::pixmap(QStringLiteral("chevron.up"), chevronExtent, colour, ratio));
}
