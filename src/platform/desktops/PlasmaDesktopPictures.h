#pragma once

#include "DesktopPictures.h"

// KDE Plasma: a script for the shell's scripting interface over D-Bus, one screen at a time.
class PlasmaDesktopPictures : public DesktopPictures
{
public:
    bool perScreen() const override { return true; }
    // One part, "wallpaper": the desktop's wallpaper plugin (an image, a plain colour, a
    // slideshow) and the image wallpaper's picture ("Image") and fill mode ("FillMode").
    QCoro::Task<DesktopState> state(Screen screen) override;
    QCoro::Task<> setPicture(Screen screen, QUrl file) override;
    QCoro::Task<> restore(Screen screen, QMap<QString, QJsonObject> parts) override;
    QJsonObject settingsShowing(const QString &part, const QUrl &picture) const override;

    // The script that runs `body` on the desktop of the given screen, with `d` bound to it. The
    // shell numbers screens its own way, so the screen is found by its place by position.
    static QString scriptFor(const Screen &screen, const QList<Screen> &screens, const QString &body);
    // A text as a JavaScript string literal.
    static QString stringLiteral(const QString &text);

private:
    // Saved settings with the image wallpaper's defaults where the user had none.
    static QJsonObject withDefaults(const QJsonObject &saved);
    // The script lines that give the desktop `d` these settings.
    static QString write(const QJsonObject &settings);
    QCoro::Task<QString> evaluate(QString script);
};
