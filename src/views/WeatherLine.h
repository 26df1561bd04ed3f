#pragma once

#include <QWidget>

class LineLabel;
class QLabel;
class StoredSettings;
class WeatherModel;

// The weather on one line: the big reading (the temperature, or the time when "bigReading" is
// "time"), the place, the temperature again beside the time, the condition, today's high and low
// and the rain outlook. Short of room the texts are cut, never wrapped: the place first, then the
// condition, the rain outlook, the high and low and the second temperature; the reading last.
// Before the first forecast it shows the status, or "Loading the weather…". Texts take the host's
// text colour. It follows the model and the setting, and each minute while it shows the time.
class WeatherLine : public QWidget
{
    Q_OBJECT

public:
    WeatherLine(WeatherModel &model, StoredSettings &settings, QWidget *parent = nullptr);

protected:
    void changeEvent(QEvent *event) override;
    bool event(QEvent *event) override;

private:
    void sync();
    bool showsTime() const;
    void drawConditionSymbol();

    WeatherModel &m_model;
    StoredSettings &m_settings;
    LineLabel *m_status;
    QWidget *m_row;
    LineLabel *m_reading;
    LineLabel *m_place;
    LineLabel *m_secondTemperature;
    QLabel *m_conditionSymbol;
    LineLabel *m_condition;
    LineLabel *m_highLow;
    LineLabel *m_rain;
};
