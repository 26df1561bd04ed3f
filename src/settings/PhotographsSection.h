#pragma once

#include "SettingsSection.h"
#include "SettingsServices.h"
#include "pictures/Gallery.h"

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

    // The caption over the photograph catalogue: its works, their photographers each counted once,
    // and whose seas and whose Yosemite it shows, each only when its highlights name a
    // photographer with works in it.
    static QString caption(const QList<Painting> &photos, const Gallery::Highlights &highlights);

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
