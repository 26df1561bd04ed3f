#pragma once

#include "settings/CitySuggester.h"

#include <QList>
#include <QWidget>

class CitySuggestionRow;
class QLineEdit;
class WeatherModel;

// "City (if location is off)": the text field of the city the model finds the weather for when
// the computer's location is unknown, stored under "manualCity" at every edit, with the places
// suggested for it listed below. Return, or picking a place, looks the city up at once and so
// reloads the weather; the field gives up its focus when picked and 0.3 seconds after it is shown.
class CityField : public QWidget
{
    Q_OBJECT

public:
    explicit CityField(WeatherModel &model, QWidget *parent = nullptr);

    CitySuggester &suggester() { return m_suggester; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void sync();
    void showSuggestions();
    void edited(const QString &text);
    void submit();
    void pick(const CitySuggestionRow &row);

    WeatherModel &m_model;
    CitySuggester m_suggester;
    // The text of the place last picked: typing it again does not search.
    QString m_pickedCity;
    QLineEdit *m_edit;
    QList<CitySuggestionRow *> m_rows;
};
