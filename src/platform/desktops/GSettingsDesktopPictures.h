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
    QCoro::Task<std::optional<QUrl>> picture(Screen screen) override;
    QCoro::Task<> setPicture(Screen screen, QUrl file) override;
    QCoro::Task<> resetPicture(Screen screen) override;
    QCoro::Task<> setSpanned(QUrl file) override;

    // A text as a GVariant string literal, the form `gsettings set` reads, and back from the
    // form `gsettings get` prints; nothing when it is not one.
    static QString stringLiteral(const QString &text);
    static std::optional<QString> parseStringLiteral(const QString &literal);

private:
    QCoro::Task<> set(QUrl file, QString options);
    QCoro::Task<std::optional<QString>> get(QString schema, QString key);
    QCoro::Task<> gsettings(QStringList arguments);

    Keys m_keys;
};
