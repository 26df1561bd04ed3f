#pragma once

#include "SettingsSection.h"

#include <QTimeZone>

class QPushButton;
class StoredSettings;

// "World clocks": one row per stored zone (its city, its time now, a button that removes it) and,
// while at most five are listed, "Add a city" with the catalogue's zones by region. The times
// follow the minute, as every clock of the program does.
class WorldClocksSection : public SettingsSection
{
    Q_OBJECT

public:
    explicit WorldClocksSection(StoredSettings &settings, QWidget *parent = nullptr);

    // Both write the stored list again from its parsed zones, so empty pieces and identifiers
    // that name no zone leave it at the first change.
    void addClock(const QString &identifier);
    // Every entry of the zone goes.
    void removeClock(const QTimeZone &zone);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void rebuild();
    void showTimes();
    QWidget *clockRow(const QTimeZone &zone, QWidget *parent);
    // The identifiers of the stored zones that name one, in their order.
    QStringList storedIdentifiers() const;

    StoredSettings &m_settings;
    QWidget *m_rows;
    QPushButton *m_add;
    QString m_shownRaw;
};
