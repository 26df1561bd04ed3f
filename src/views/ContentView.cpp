#include "ContentView.h"

#include "LayerOpacity.h"
#include "SettingsGear.h"
#include "ViewBackdrop.h"
#include "WallpaperToast.h"
#include "WeatherColumn.h"
#include "model/WeatherModel.h"

#include <QAction>
#include <QPainter>

namespace {

constexpr QSize minimumWindowSize(900, 580);
constexpr int gearTop = 14;
constexpr int gearTrailing = 16;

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
    setAttribute(Qt::WA_OpaquePaintEvent);
    if (!m_placement.onDesktop) {
        setMinimumSize(minimumWindowSize);
        m_gear = new SettingsGear(*m_backdrop, this);
        connect(m_gear, &QAbstractButton::clicked, this, [action = actions.openSettings] { triggerWhenGiven(action); });
    }
    connect(m_column->brandButton(), &QAbstractButton::clicked, this,
            [action = actions.openMainWindow] { triggerWhenGiven(action); });

    connect(m_backdrop, &ViewBackdrop::changed, this, qOverload<>(&QWidget::update));
    for (auto signal : {&WeatherModel::shownChanged, &WeatherModel::paintingChanged, &WeatherModel::focusChanged,
                        &WeatherModel::zoomChanged})
        connect(&model, signal, this, &ContentView::syncPicture);
    connect(&model, &WeatherModel::brightnessChanged, this, &ContentView::syncShade);
    connect(&model, &WeatherModel::wallpaperNoteChanged, this, [this] { m_toast->setNote(m_model.wallpaperNote()); });
    connect(&settings, &StoredSettings::changed, this, [this](const QString &key) {
        if (key == Keys::shadeOverall.name || key == Keys::shadeEdges.name || key == Keys::shadeText.name
            || key == Keys::textLook.name)
            syncShade();
        else if (key == Keys::layerOpacity.name)
            syncLayerOpacity();
    });

    syncPicture();
    syncShade();
    syncLayerOpacity();
    m_toast->setNote(model.wallpaperNote());
}

void ContentView::syncPicture()
{
    const std::optional<WeatherModel::Shown> shown = m_model.shown();
    if (!shown) {
        m_backdrop->setPicture(std::nullopt);
        return;
    }
    // The live focus and zoom belong to the model's painting: they move this picture only while
    // it is that painting.
    const std::optional<Painting> painting = m_model.painting();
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
    m_backdrop->setSize(size(), devicePixelRatioF());
    m_column->setGeometry(rect());
    if (m_gear)
        m_gear->move(width() - gearTrailing - SettingsGear::side, gearTop);
    m_toast->place();
}

void ContentView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    m_backdrop->setSize(size(), devicePixelRatioF());
    m_model.start();
}
