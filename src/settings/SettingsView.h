#pragma once

#include "SettingsServices.h"
#include "pictures/Painting.h"

#include <QPointer>
#include <QScrollArea>

class ArtistPicker;
class WeatherModel;

// Every user setting of the application in one scrolled, grouped form: login and city, then the
// sections "Pictures", "Photographs", "Text", "Position", "Shade", "Big number", "Wallpaper",
// "World clocks", "Follow Pelmora" and "Alerts", then the credits. Each control writes its
// setting or runs its operation when the user moves it; opening the form writes nothing.
class SettingsView : public QScrollArea
{
    Q_OBJECT

public:
    SettingsView(WeatherModel &model, SettingsServices services, QWidget *parent = nullptr);

    // The closing credits line: the sources the catalog works are credited to, as their credit
    // lines name them, then the weather's.
    static QString creditsText(const QList<Painting> &works, const QString &forecastDomain);

public Q_SLOTS:
    // Opens the artist picker over the window, built afresh.
    void showArtists();

protected:
    // The form is useful only with the weather and the picture it changes: the model starts,
    // which does nothing when it runs already.
    void showEvent(QShowEvent *event) override;
    // The artist picker belongs over the form: it goes when the window hides or closes. Minimised,
    // the window keeps it.
    void hideEvent(QHideEvent *event) override;

private:
    WeatherModel &m_model;
    QPointer<ArtistPicker> m_artists;
};
