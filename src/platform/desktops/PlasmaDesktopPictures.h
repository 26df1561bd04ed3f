#pragma once

#include "DesktopPictures.h"

// KDE Plasma: a script for the shell's scripting interface over D-Bus, one screen at a time.
class PlasmaDesktopPictures : public DesktopPictures
{
public:
    bool perScreen() const override { return true; }
    QCoro::Task<std::optional<QUrl>> picture(Screen screen) override;
    QCoro::Task<> setPicture(Screen screen, QUrl file) override;
    QCoro::Task<> resetPicture(Screen screen) override;

    // The script that runs `body` on the desktop of the given screen, with `d` bound to it. The
    // shell numbers screens its own way, so the screen is found by its place by position.
    static QString scriptFor(const Screen &screen, const QList<Screen> &screens, const QString &body);
    // A text as a JavaScript string literal.
    static QString stringLiteral(const QString &text);

private:
    QCoro::Task<QString> evaluate(QString script);
};
