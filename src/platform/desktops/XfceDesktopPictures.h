#pragma once

#include "DesktopPictures.h"

// XFCE: the desktop's settings channel through `xfconf-query`, per monitor (by connector) and
// per workspace.
class XfceDesktopPictures : public DesktopPictures
{
public:
    bool perScreen() const override { return true; }
    // A part per workspace on show ("workspace0", …), with its picture ("last-image") and the way
    // it is placed ("image-style").
    QCoro::Task<DesktopState> state(Screen screen) override;
    QCoro::Task<> setPictures(QList<ScreenFile> files) override;
    QCoro::Task<> restoreScreens(QList<ScreenParts> screens) override;
    QJsonObject settingsShowing(const QString &part, const QUrl &picture) const override;

private:
    // The workspaces whose picture is the one on show: the chosen one in single-workspace mode,
    // else all of them, up to the most a window manager keeps.
    QCoro::Task<QList<int>> workspaces();
    QCoro::Task<std::optional<QString>> query(QString channel, QString property);
    QCoro::Task<> change(QStringList arguments);
    QCoro::Task<> write(QString property, QString type, QString value);
    QCoro::Task<> remove(QString property);
};
