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
    // One part, "picture", whose one setting is the picture's URL text (null before anything
    // was set); without `canRead`, no picture and no settings.
    QCoro::Task<DesktopState> state(Screen screen) override;
    // Screen after screen, stopping at the first that fails.
    QCoro::Task<> setPictures(QList<ScreenFile> files) override;
    QCoro::Task<> setSpanned(QUrl file) override;
    QCoro::Task<> restoreScreens(QList<ScreenParts> screens) override;
    QJsonObject settingsShowing(const QString &part, const QUrl &picture) const override;

    // What a screen shows; defaultPicture after a reset, nothing before anything was set.
    std::optional<QUrl> shown(const QString &screenName) const;
    void show(const QString &screenName, const QUrl &picture);
    // Pictures on show whose files are gone.
    QStringList missingFiles() const;

    static QUrl defaultPicture() { return QUrl(QStringLiteral("file:///usr/share/backgrounds/default.png")); }

    bool perScreenPictures = true;
    bool canRead = true;
    QSet<QString> failSetsOn;     // screen names whose sets fail
    QSet<QString> ignoreSetsOn;   // screen names whose sets report success and change nothing
    QSet<QString> failRestoresOn; // screen names where giving a picture back fails
    QSet<QString> failResetsOn;   // screen names where going back to the default fails
    QSet<QString> failReadsOn;    // screen names whose state cannot be read
    std::chrono::milliseconds setDelay{0};
    // "set DP-1 <file name>", "restore DP-1 <file name>", "reset DP-1", "span <file name>"
    QStringList log;

private:
    QHash<QString, QUrl> load() const;
    void save(const QHash<QString, QUrl> &pictures) const;
    QString key(const QString &screenName) const;

    static inline const QString pictureKey = QStringLiteral("picture");

    QString m_stateFile;
};
