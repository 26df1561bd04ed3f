#pragma once

#include "SettingsSection.h"

class QCheckBox;
class QComboBox;
class QPushButton;
class WeatherModel;

// "Pictures": which pictures are shown and how. "Show" (paintings, photographs or both), the
// view mode, whether the picture matches the weather, its colour style, the user's own artists
// (the toggle and the button that opens the picker) and the hourly change.
class PicturesSection : public SettingsSection
{
    Q_OBJECT

public:
    explicit PicturesSection(WeatherModel &model, QWidget *parent = nullptr);

    // The view mode the stored settings give: 2 Wallpaper, else 1 Simple, else 0 Complete.

Q_SIGNALS:
    // "My artists" asks for the artist picker.
    void artistsRequested();

private:
    void sync();

    WeatherModel &m_model;
    QComboBox *m_kind;
    QComboBox *m_view;
    QComboBox *m_choose;
    QComboBox *m_color;
    QCheckBox *m_useMyArtists;
    QPushButton *m_myArtists;
    QCheckBox *m_hourly;
};
