#pragma once

#include "DesktopPictures.h"

// XFCE: the desktop's settings channel through `xfconf-query`, per monitor (by connector) and
// per workspace.
class XfceDesktopPictures : public DesktopPictures
{
public:
    bool perScreen() const override { return true; }
    QCoro::Task<std::optional<QUrl>> picture(Screen screen) override;
    QCoro::Task<> setPicture(Screen screen, QUrl file) override;
    QCoro::Task<> resetPicture(Screen screen) override;

private:
    // The workspaces whose picture is the one on show: the chosen one in single-workspace mode,
    // else all of them.
    QCoro::Task<QList<int>> workspaces();
    QCoro::Task<std::optional<QString>> query(QString channel, QString property);
    QCoro::Task<> change(QStringList arguments);
};
