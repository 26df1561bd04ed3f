#pragma once

#include "views/ContentView.h"

#include <QWidget>

class QAction;

// The main window "Pelmora", 1280 × 800, filled by the main view. Its context menu offers the
// update check, since the application has no menu bar.
class MainWindow : public QWidget
{
    Q_OBJECT

public:
    MainWindow(WeatherModel &model, StoredSettings &settings, ContentView::Actions actions, QAction *checkForUpdates);

    ContentView *contentView() const { return m_view; }

    // Whether this is the main window as the live desktop knows it: shown, titled "Pelmora",
    // wider than 600 and at the normal level.
    bool isMainWindowAtNormalLevel() const;

Q_SIGNALS:
    // The window came back from being minimised.
    void restoredFromMinimised();

protected:
    void changeEvent(QEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    ContentView *m_view;
    QAction *m_checkForUpdates;
};
