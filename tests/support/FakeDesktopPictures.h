#pragma once

#include "platform/desktops/DesktopPictures.h"

#include <QHash>
#include <QSet>

#include <chrono>

// A desktop that keeps each screen's picture in a JSON file, as a real desktop keeps it in its
// settings, so a second instance on the same file sees what the first set. It logs every call
// and fails where a test tells it to.
class FakeDesktopPictures : public DesktopPictures
{
public:
    explicit FakeDesktopPictures(QString stateFile);

    bool perScreen() const override { return perScreenPictures; }
    bool readsBack() const override { return canRead; }
    QCoro::Task<std::optional<QUrl>> picture(Screen screen) override;
    QCoro::Task<> setPicture(Screen screen, QUrl file) override;
    QCoro::Task<> resetPicture(Screen screen) override;
    QCoro::Task<> setSpanned(QUrl file) override;

    // What a screen shows; defaultPicture after a reset, nothing before anything was set.
    std::optional<QUrl> shown(const QString &screenName) const;
    void show(const QString &screenName, const QUrl &picture);
    // Pictures on show whose files are gone.
    QStringList missingFiles() const;

    static QUrl defaultPicture() { return QUrl(QStringLiteral("file:///usr/share/backgrounds/default.png")); }

    bool perScreenPictures = true;
    bool canRead = true;
    QSet<QString> failSetsOn;   // screen names whose sets fail
    QSet<QString> failResetsOn; // screen names whose resets fail
    std::chrono::milliseconds setDelay{0};
    QStringList log; // "set DP-1 <file name>", "reset DP-1", "span <file name>"

private:
    QHash<QString, QUrl> load() const;
    void save(const QHash<QString, QUrl> &pictures) const;
    QString key(const QString &screenName) const;

    QString m_stateFile;
};
