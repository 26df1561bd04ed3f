#pragma once

#include "DesktopPictures.h"

// KDE Plasma: scripts for the shell's scripting interface over D-Bus, one for all the screens
// a set or a restore changes.
class PlasmaDesktopPictures : public DesktopPictures
{
public:
    bool perScreen() const override { return true; }
    // One part, "wallpaper": the desktop's wallpaper plugin (an image, a plain colour, a
    // slideshow) and the image wallpaper's picture ("Image") and fill mode ("FillMode").
    QCoro::Task<DesktopState> state(Screen screen) override;
    QCoro::Task<> setPictures(QList<ScreenFile> files) override;
    QCoro::Task<> restoreScreens(QList<ScreenParts> screens) override;
    QJsonObject settingsShowing(const QString &part, const QUrl &picture) const override;

    // The script that runs each body on the desktop of its screen, with `d` bound to it. The
    // shell numbers screens its own way, so a screen is found by its place by position.
    static QString scriptFor(const QList<std::pair<Screen, QString>> &bodies, const QList<Screen> &screens);
    // The screen's part as the state script prints it; throws DesktopError for anything else.
    static DesktopPart partFromReply(const QString &reply);
    // A text as a JavaScript string literal.
    static QString stringLiteral(const QString &text);

private:
    // Saved settings with the image wallpaper's defaults where the user had none.
    static QJsonObject withDefaults(const QJsonObject &saved);
    // The script lines that give the desktop `d` these settings.
    static QString write(const QJsonObject &settings);
    QCoro::Task<QString> evaluate(QString script);
};
