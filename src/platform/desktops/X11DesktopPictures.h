#pragma once

#include "DesktopPictures.h"

#include <QHash>

// A plain X11 session: the root window's picture through `feh` (which remembers it in ~/.fehbg)
// or, without feh, `xwallpaper`.
class X11DesktopPictures : public DesktopPictures
{
public:
    enum class Tool { Feh, Xwallpaper };

    // feh when it is installed, else xwallpaper.
    X11DesktopPictures();
    explicit X11DesktopPictures(Tool tool);

    bool perScreen() const override { return true; }
    bool readsBack() const override { return m_tool == Tool::Feh; }
    QCoro::Task<std::optional<QUrl>> picture(Screen screen) override;
    QCoro::Task<> setPicture(Screen screen, QUrl file) override;
    QCoro::Task<> resetPicture(Screen screen) override;

    // The files that a ~/.fehbg script shows, in monitor order.
    static QStringList fehbgFiles(const QString &script);
    // The monitor names in `xrandr --listmonitors` output, in the X server's order (the order
    // in which feh gives out its files).
    static QStringList listedMonitors(const QString &output);

private:
    QCoro::Task<QStringList> monitorOrder();
    QCoro::Task<> load();
    QCoro::Task<> applyWithFeh();
    QCoro::Task<> run(QString program, QStringList arguments);

    Tool m_tool;
    bool m_loaded = false;
    QHash<QString, QString> m_files; // monitor → file, as feh shows them
};
