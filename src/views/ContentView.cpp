/*
 * Assembles the main view over a ViewBackdrop that holds and paints the picture and shade. The
 * weather column covers the whole view, with the wallpaper toast above it. The constructor
 * connects model and setting signals to syncPicture, syncShade and syncLayerOpacity, then calls
 * each once so the first paint shows the current state. Off the desktop it also builds the control
 * column, the settings gear and the Look overlay. On the desktop these stay null, so m_gear and
 * m_look are checked before use. Resizes are passed on to the backdrop, column, gear, toast and an
 * open Look panel.
 */
#include "ContentView.h"

#include "LayerOpacity.h"
#include "LookButton.h"
#include "LookOverlay.h"
#include "LookSwitch.h"
#include "Pill.h"
#include "ReadingSwitch.h"
#include "SettingsGear.h"
#include "ViewSwitch.h"
#include "ViewBackdrop.h"
#include "WallpaperToast.h"
#include "WeatherColumn.h"
#include "model/WeatherModel.h"

#include <QAction>
#include <QBoxLayout>
#include <QPainter>

namespace {

constexpr QSize minimumWindowSize(900, 580);
constexpr int gearTop = 14;
constexpr int gearTrailing = 16;
const QString fullScreenHelp = QStringLiteral("Fill your desktop with Pelmora, behind your icons and windows");

// Every button runs its action through this, so an action left null makes its click do nothing.
void triggerWhenGiven(QAction *action)
{
    if (action)
        action->trigger();
}

} // namespace

ContentView::ContentView(WeatherModel &model, StoredSettings &settings, Actions actions, Placement placement, QWidget *parent)
    : QWidget(parent)
    , m_model(model)
    , m_settings(settings)
    , m_placement(std::move(placement))
    , m_backdrop(new ViewBackdrop(this))
    , m_column(new WeatherColumn(model, settings, *m_backdrop, m_placement.onDesktop, m_placement.dockInset, m_placement.onMark, this))
    , m_toast(new WallpaperToast(*m_backdrop, this))
{
    setObjectName(QStringLiteral("contentView"));
    // paintEvent hands the whole view to the backdrop, so Qt is told not to clear the area first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    if (!m_placement.onDesktop) {
        setMinimumSize(minimumWindowSize);
        // The controls must be in place before the overlay is made, because the overlay is given
        // the Look button, found by name among this view's descendants. The result of findChild is
        // dereferenced without a check.
        m_column->setControls(makeControls(actions));
        m_gear = new SettingsGear(*m_backdrop, this);
        // Only the action pointer is captured, so the lambda does not depend on the Actions value
        // after construction.
        connect(m_gear, &QAbstractButton::clicked, this, [action = actions.openSettings] { triggerWhenGiven(action); });
        m_look = new LookOverlay(model, *findChild<LookButton *>(QStringLiteral("lookButton")), this);
    }
    connect(m_column->brandButton(), &QAbstractButton::clicked, this,
            [action = actions.openMainWindow] { triggerWhenGiven(action); });

    connect(m_backdrop, &ViewBackdrop::changed, this, qOverload<>(&QWidget::update));
    for (auto signal : {&WeatherModel::shownChanged, &WeatherModel::paintingChanged, &WeatherModel::focusChanged,
                        &WeatherModel::zoomChanged})
        connect(&model, signal, this, &ContentView::syncPicture);
    connect(&model, &WeatherModel::lightLookChanged, this, &ContentView::syncShade);
    connect(&model, &WeatherModel::wallpaperNoteChanged, this, [this] { m_toast->setNote(m_model.wallpaperNote()); });
    connect(&settings, &StoredSettings::changed, this, [this](const QString &key) {
        // Only the three shade keys resync the shade; any other key but layerOpacity is ignored.
        if (key == Keys::shadeOverall.name || key == Keys::shadeEdges.name || key == Keys::shadeText.name)
            syncShade();
        else if (key == Keys::layerOpacity.name)
            syncLayerOpacity();
    });

    syncPicture();
    syncShade();
    syncLayerOpacity();
    m_toast->setNote(model.wallpaperNote());
}

QWidget *ContentView::makeControls(const Actions &actions)
{
    auto *controls = new QWidget;
    controls->setObjectName(QStringLiteral("controlColumn"));
    auto *column = new QVBoxLayout(controls);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);

    auto *setWallpaper = new Pill(QStringLiteral("Set as wallpaper"), QStringLiteral("photo.on.rectangle"), true, m_model);
    setWallpaper->setObjectName(QStringLiteral("setWallpaperButton"));
    connect(setWallpaper, &QAbstractButton::clicked, this, [this] { m_model.setWallpaper(); });
    auto *another = new Pill(QStringLiteral("Another wallpaper"), QStringLiteral("arrow.triangle.2.circlepath"), false, m_model);
    another->setObjectName(QStringLiteral("anotherWallpaperButton"));
    connect(another, &QAbstractButton::clicked, this, [action = actions.anotherWallpaper] { triggerWhenGiven(action); });
    auto *fullScreen = new Pill(QStringLiteral("Go full screen"), QStringLiteral("arrow.up.left.and.arrow.down.right"), false, m_model);
    fullScreen->setObjectName(QStringLiteral("fullScreenButton"));
    fullScreen->setToolTip(fullScreenHelp);
    connect(fullScreen, &QAbstractButton::clicked, this, [action = actions.fullScreen] { triggerWhenGiven(action); });
    // With no full-screen action the button keeps its default tooltip and stays enabled, and its
    // click does nothing.
    if (QAction *action = actions.fullScreen) {
        // Where the desktop cannot hold the live desktop the action is off, its tooltip saying why.
        const auto follow = [fullScreen, action] {
            fullScreen->setEnabled(action->isEnabled());
            fullScreen->setToolTip(action->isEnabled() ? fullScreenHelp : action->toolTip());
        };
        connect(action, &QAction::changed, fullScreen, follow);
        // Applied once now and again on each change, so the button starts in step with the action.
        follow();
    }

    auto *switches = new QVBoxLayout;
    switches->setSpacing(8);
    switches->addWidget(new ViewSwitch(m_model, m_settings), 0, Qt::AlignRight);
    switches->addWidget(new LookSwitch(m_model), 0, Qt::AlignRight);

    column->addWidget(setWallpaper, 0, Qt::AlignRight);
    column->addWidget(another, 0, Qt::AlignRight);
    column->addWidget(new LookButton(m_model), 0, Qt::AlignRight);
    column->addWidget(new ReadingSwitch(m_model, m_settings), 0, Qt::AlignRight);
    column->addLayout(switches);
    column->addWidget(fullScreen, 0, Qt::AlignRight);
    return controls;
}

void ContentView::syncPicture()
{
    const std::optional<WeatherModel::Shown> shown = m_model.shown();
    if (!shown) {
        // With nothing shown, the backdrop is cleared and model focus and zoom are not read.
        m_backdrop->setPicture(std::nullopt);
        return;
    }
    // The live focus and zoom belong to the model's painting: they move this picture only while
    // it is that painting.
    const std::optional<Painting> painting = m_model.painting();
    // Example: if the model's painting and the shown picture share an id, the model's focus and
    // zoom move the picture. If the ids differ or there is no painting, the shown picture's own
    // focus and zoom are used.
    const bool live = painting && painting->id == shown->id;
    m_backdrop->setPicture(ViewBackdrop::Picture{shown->id, shown->image, live ? m_model.focus() : shown->focus,
                                                 live ? m_model.zoom() : shown->zoom});
}

void ContentView::syncShade()
{
    m_backdrop->setShade(m_model.shade(true));
}

void ContentView::syncLayerOpacity()
{
    LayerOpacity::set(m_column, m_settings.value(Keys::layerOpacity));
}

void ContentView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    m_backdrop->paint(painter);
}

void ContentView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The pixel ratio goes with the size so the backdrop can work at device pixels.
    m_backdrop->setSize(size(), devicePixelRatioF());
    m_column->setGeometry(rect());
    if (m_gear)
        m_gear->move(width() - gearTrailing - SettingsGear::side, gearTop);
    m_toast->place();
    // A hidden Look panel is not placed on resize.
    if (m_look && m_look->isVisible())
        m_look->place();
}

void ContentView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Size and pixel ratio are passed again on show, as the screen's ratio may differ from the one
    // at the last resize.
    m_backdrop->setSize(size(), devicePixelRatioF());
    m_model.start();
}
