#pragma once

#include "BrandButton.h"

#include <QWidget>

class LookOverlay;
class QAction;
class SettingsGear;
class StoredSettings;
class ViewBackdrop;
class WallpaperToast;
class WeatherColumn;
class WeatherModel;

// The main view, in the main window and, on the live desktop, on every screen. Back to front: the
// night-navy ground, the picture (a new one cross-fades in), the shade, the weather column with
// its controls at the layer's opacity, the wallpaper note, and in the main window the settings
// gear. In the main window the controls stand at the right of the column's top row and the Look
// panel opens over everything. It starts the model when it first comes on screen.
class ContentView : public QWidget
{
    Q_OBJECT

public:
    // The commands its buttons run; an absent one does nothing.
    struct Actions
    {
        QAction *openMainWindow = nullptr;
        QAction *openSettings = nullptr;
        QAction *anotherWallpaper = nullptr;
        QAction *fullScreen = nullptr;
    };

    struct Placement
    {
        // On a live-desktop window: no gear and no controls, the column further from the edges.
        bool onDesktop = false;
        // The height a bottom panel takes, added to the bottom padding.
        int dockInset = 0;
        // Told the frame of the caption's brand button, in the window's coordinates.
        BrandButton::FrameReport onMark;
    };

    ContentView(WeatherModel &model, StoredSettings &settings, Actions actions, Placement placement,
                QWidget *parent = nullptr);

    const ViewBackdrop &backdrop() const { return *m_backdrop; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    QWidget *makeControls(const Actions &actions);
    void syncPicture();
    void syncShade();
    void syncLayerOpacity();

    WeatherModel &m_model;
    StoredSettings &m_settings;
    const Placement m_placement;
    ViewBackdrop *m_backdrop;
    WeatherColumn *m_column;
    WallpaperToast *m_toast;
    SettingsGear *m_gear = nullptr;
    LookOverlay *m_look = nullptr;
};
