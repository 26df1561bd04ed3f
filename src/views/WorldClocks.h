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
// the layer it is drawn in (LayerOpacity). With no valid clock stored it shows nothing. It follows
// the setting as it changes and redraws at the start of every minute.
//
// The host gives it a room; it shows the clocks that fit there whole, and makes views for no
// more clocks than the room could hold, however many are stored.
class WorldClocks : public QWidget
{
    Q_OBJECT

public:
    // Where the clocks sit: so many columns and rows, taking `size`.
    struct Grid
    {
        int columns = 0;
        int rows = 0;
        qsizetype shown = 0;
        QSize size;
    };

    explicit WorldClocks(StoredSettings &settings, QWidget *parent = nullptr);

    // The stored setting "worldClocks".
    QString raw() const;

    // The grid that shows the most clocks whole in `room`: rows of two when that shows them all,
    // more columns when the room is wide and short, one when two do not fit across; the clocks
    // that fit in none of these are left out.
    Grid gridFor(const QSize &room);
    // Shows the clocks as gridFor(room) places them. Until it is given one the room is empty.
    void setRoom(const QSize &room);
    Grid grid() const { return m_grid; }

    QSize sizeHint() const override { return m_grid.size; }
    QSize minimumSizeHint() const override { return m_grid.size; }

protected:
    void changeEvent(QEvent *event) override;
    bool event(QEvent *event) override;

private:
    struct Clock
    {
        QWidget *cell;
        QLabel *symbol;
        QLabel *city;
        QLabel *time;
        QLabel *offset;
    };

    // Reads the stored list again when it changed, and draws the clocks for the present time.
    void sync();
    // The cells of the first `count` clocks, made as they are first needed.
    void build(qsizetype count);
    Clock makeClock(const QTimeZone &zone);
    void drawTime(const Clock &clock, const QTimeZone &zone);
    void arrange();
    void applyColours();

    StoredSettings &m_settings;
    QGridLayout *m_layout;
    QString m_raw;
    QList<QTimeZone> m_zones;
    QList<Clock> m_clocks;
    QSize m_room;
    Grid m_grid;
};
