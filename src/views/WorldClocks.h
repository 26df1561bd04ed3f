#pragma once

#include <QList>
#include <QTimeZone>
#include <QWidget>

class QGridLayout;
class QLabel;
class StoredSettings;

// The world clocks under the big reading: the stored clocks in rows of two, each with its city,
// its time and how its day and hours relate to the computer's. Texts take the host's text
// colour; only the clock symbols take the world-clock colours; all of it takes the opacity of
// the layer it is drawn in (LayerOpacity). With no valid clock stored it shows nothing. It follows the setting as it changes and redraws at the start of every minute.
class WorldClocks : public QWidget
{
    Q_OBJECT

public:
    explicit WorldClocks(StoredSettings &settings, QWidget *parent = nullptr);

    // The stored setting "worldClocks", read afresh on every call.
    QString raw() const;

protected:
    void changeEvent(QEvent *event) override;
    bool event(QEvent *event) override;

private:
    struct Clock
    {
        QTimeZone zone;
        qsizetype position;
        QLabel *symbol;
        QLabel *city;
        QLabel *time;
        QLabel *offset;
    };

    // Rebuilds the clocks when the stored list changed, and draws them for the clock's present time.
    void sync();
    Clock makeClock(qsizetype position, const QTimeZone &zone);
    void applyColours();

    StoredSettings &m_settings;
    QGridLayout *m_grid;
    QList<Clock> m_clocks;
};
