#pragma once

#include "DesktopPictures.h"

#include <optional>

// Desktops that keep one picture for all screens in GSettings (GNOME, Cinnamon, MATE), changed
// through the `gsettings` program.
class GSettingsDesktopPictures : public DesktopPictures
{
public:
    struct Keys
    {
        QString schema;
        QString picture;     // the picture's key
        QString darkPicture; // the dark style's picture, where the desktop has one
        bool pictureIsPath = false; // the key holds a path, not a URI
    };

    static Keys gnome();
    static Keys cinnamon();
    static Keys mate();

    explicit GSettingsDesktopPictures(Keys keys);

    bool perScreen() const override { return false; }
    // A part per picture key (each style's picture), each with the picture and the way it is
    // placed ("picture-options").
    QCoro::Task<DesktopState> state(Screen screen) override;
    // Every screen shows the one state: read once.
    QCoro::Task<QList<std::optional<DesktopState>>> states(QList<Screen> screens) override;
    // The one picture for all screens: the first file.
    QCoro::Task<> setPictures(QList<ScreenFile> files) override;
    QCoro::Task<> setSpanned(QUrl file) override;
    // The settings of all screens are one: the first screen's parts are given back.
    QCoro::Task<> restoreScreens(QList<ScreenParts> screens) override;
    QJsonObject settingsShowing(const QString &part, const QUrl &picture) const override;

    // A text as a GVariant string literal, the form `gsettings set` reads, and back from the
    // form `gsettings get` prints; nothing when it is not one.
    static QString stringLiteral(const QString &text);
    static std::optional<QString> parseStringLiteral(const QString &literal);

private:
    QStringList pictureKeys() const;
    std::optional<QUrl> pictureOf(const QString &value) const;
    QCoro::Task<> set(QUrl file, QString options);
    // The schema's text values by key, read with these variables added to the environment.
    QCoro::Task<QHash<QString, QString>> listValues(QHash<QString, QString> environment);
    QCoro::Task<> gsettings(QStringList arguments);

    Keys m_keys;
};
