#pragma once

#include <QList>
#include <QTimeZone>
#include <QWidget>

class QGridLayout;
class QLabel;

// The world clocks under the big reading: the stored clocks in rows of two, each with its city,
// its time and how its day and hours relate to the computer's. Texts take the host's text
// colour; only the clock symbols take the world-clock colours. With no valid clock stored it
// shows nothing.
class WorldClocks : public QWidget
{
    Q_OBJECT

public:
    explicit WorldClocks(QWidget *parent = nullptr);

    // The stored setting "worldClocks", read afresh on every call.
    QString raw() const;

public Q_SLOTS:
    // Reads the setting again and redraws the clocks for the clock's present time. Runs at the
    // start of every minute; hosts call it when they change the setting.
    void refresh();

protected:
    void changeEvent(QEvent *event) override;

private:
    struct Clock
    {
        QTimeZone zone;
        QLabel *city;
        QLabel *time;
        QLabel *offset;
    };

    Clock makeClock(qsizetype position, const QTimeZone &zone);
    void applyTextColours();

    QGridLayout *m_grid;
    QList<Clock> m_clocks;
};
