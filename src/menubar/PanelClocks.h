#pragma once

#include <QDateTime>
#include <QList>
#include <QTimeZone>
#include <QWidget>

class LineLabel;
class QVBoxLayout;

// The world clocks of the tray panel, one row each: a clock symbol in the clock's colour, the
// city and the time there in the short style.
class PanelClocks : public QWidget
{
    Q_OBJECT

public:
    explicit PanelClocks(QWidget *parent = nullptr);

    // Rebuilds the rows when the zones changed; then draws the times at `now`.
    void setClocks(const QList<QTimeZone> &zones, const QDateTime &now);
    // Draws the times at `now`.
    void setTime(const QDateTime &now);

private:
    void makeRow(qsizetype position, const QTimeZone &zone);

    QVBoxLayout *m_rows;
    QList<QTimeZone> m_zones;
    QList<LineLabel *> m_times;
};
