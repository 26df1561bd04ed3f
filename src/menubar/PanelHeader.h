#pragma once

#include "weather/WeatherValues.h"

#include <QWidget>

#include <optional>

class LineLabel;
class QLabel;

// The top of the tray panel: the place, and the temperature now, or before the first forecast the
// status; beside them the condition with today's high and low; under them the rain outlook with
// an accent bar on its left.
class PanelHeader : public QWidget
{
    Q_OBJECT

public:
    explicit PanelHeader(QWidget *parent = nullptr);

    void setContent(const QString &place, const QString &status, const std::optional<Overview> &overview,
                    const QString &rainSummary);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    LineLabel *m_place;
    QLabel *m_locationSymbol;
    QLabel *m_status;
    LineLabel *m_temperature;
    QWidget *m_conditionColumn;
    QLabel *m_conditionSymbol;
    LineLabel *m_condition;
    LineLabel *m_highLow;
    QLabel *m_rain;
};
