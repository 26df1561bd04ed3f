#pragma once

#include "BrandButton.h"

#include <QMargins>
#include <QVariantAnimation>
#include <QWidget>

class CaptionBlock;
class HourlyStrip;
class LineLabel;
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
// Every part shows whole and clear of the others, or not at all: short of room, today's weather
// goes under the big reading and the world clocks show as many as fit beside or above the hours.
class WeatherColumn : public QWidget
{
    Q_OBJECT

public:
    WeatherColumn(WeatherModel &model, StoredSettings &settings, const ViewBackdrop &backdrop, bool onDesktop,
                  int dockInset, BrandButton::FrameReport onMark, QWidget *parent = nullptr);

    // The paddings around the column's rows.
    static QMargins padding(bool onDesktop, int dockInset);

    // The host's controls, at the top right.
    void setControls(QWidget *controls);
    BrandButton *brandButton() const;

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void sync();
    void fadeHeadline(bool hidden);
    // Places every part where it is whole and clear of the others.
    void place();
    void placeHeadline(const QRect &content, const QRect &controls, const QRect &caption, const QRect &hours);

    WeatherModel &m_model;
    StoredSettings &m_settings;
    const bool m_onDesktop;
    const QMargins m_padding;

    QWidget *m_headline;
    LineLabel *m_title;
    LineLabel *m_status;
    ReadingBlock *m_reading;
    TodayLine *m_today;
    LineLabel *m_rain;
    WorldClocks *m_clocks;
    QWidget *m_controls = nullptr;
    CaptionBlock *m_caption;
    HourlyStrip *m_hours;

    std::optional<bool> m_headlineHidden;
    QVariantAnimation m_headlineFade;
};
