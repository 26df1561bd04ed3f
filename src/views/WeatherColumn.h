#pragma once

#include "BrandButton.h"

#include <QMargins>
#include <QVariantAnimation>
#include <QWidget>

class CaptionBlock;
class HourlyStrip;
class LineLabel;
class QBoxLayout;
class ReadingBlock;
class StoredSettings;
class TodayLine;
class ViewBackdrop;
class WeatherModel;
class WorldClocks;

// The weather column of the main view: at the top left the headline (place, big reading, today's
// weather, rain line, world clocks) beside the controls the host puts at the top right; at the
// bottom the picture's caption and the next hours. The view modes decide what shows: Simple and
// Wallpaper fade the headline out in place and drop the hours; Simple adds the one-line weather
// under the caption; Wallpaper leaves only the brand button, and nothing on the desktop.
class WeatherColumn : public QWidget
{
    Q_OBJECT

public:
    enum class Mode { Complete, Simple, Wallpaper };

    WeatherColumn(WeatherModel &model, StoredSettings &settings, const ViewBackdrop &backdrop, bool onDesktop,
                  int dockInset, BrandButton::FrameReport onMark, QWidget *parent = nullptr);

    // The paddings around the column's rows.
    static QMargins padding(bool onDesktop, int dockInset);
    static Mode mode(const StoredSettings &settings);

    // The host's controls, at the right end of the top row.
    void setControls(QWidget *controls);
    BrandButton *brandButton() const;

private:
    void sync();
    void fadeHeadline(bool hidden);

    WeatherModel &m_model;
    StoredSettings &m_settings;
    const bool m_onDesktop;

    QWidget *m_headline;
    LineLabel *m_title;
    LineLabel *m_status;
    QWidget *m_readingRow;
    ReadingBlock *m_reading;
    TodayLine *m_today;
    LineLabel *m_rain;
    QWidget *m_clocksBox;
    QBoxLayout *m_topRow;
    CaptionBlock *m_caption;
    HourlyStrip *m_hours;

    std::optional<bool> m_headlineHidden;
    QVariantAnimation m_headlineFade;
};
