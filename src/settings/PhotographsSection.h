#pragma once

#include "SettingsSection.h"
#include "SettingsServices.h"

class QCheckBox;
class QPushButton;
class WeatherModel;

// "Photographs": what the photograph catalogue holds, and the user's own photo folder with the
// toggle that uses it.
class PhotographsSection : public SettingsSection
{
    Q_OBJECT

public:
    PhotographsSection(WeatherModel &model, SettingsServices services, QWidget *parent = nullptr);

    // The button's title for a stored folder: its last path component, whether or not the folder
    // still exists; "Choose folder…" for none.
    static QString folderTitle(const QString &folder);
    // Where the folder chooser opens: the stored folder while it is there, else the user's
    // pictures folder, else the home folder.
    static QString chooserStart(const QString &folder);

private:
    void sync();
    void chooseFolder();

    WeatherModel &m_model;
    SettingsServices m_services;
    QCheckBox *m_usePhotos;
    QPushButton *m_folder;
};
