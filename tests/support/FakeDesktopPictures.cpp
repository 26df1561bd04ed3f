/*
 * Keeps a fake desktop's pictures in a JSON state file that maps screen names (or "*" for one
 * shared picture) to picture URLs, reading the whole file afresh and rewriting it on every change.
 * Its asynchronous methods suspend once before acting, then honour the test's fail and ignore sets
 * by throwing DesktopError or skipping the write, and append each set, reset, restore and span to
 * log. The JSON written by state, restoreScreens and settingsShowing shares one shape: the URL
 * string, or null, under pictureKey.
 */
#include "FakeDesktopPictures.h"

#include <QCoroTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

using namespace Qt::StringLiterals;

FakeDesktopPictures::FakeDesktopPictures(QString stateFile)
    : m_stateFile(std::move(stateFile))
{
}

// With perScreenPictures off, show("A", x) followed by shown("B") returns x, because both names
// map to "*".
QString FakeDesktopPictures::key(const QString &screenName) const
{
    // One picture for all screens when the desktop has no picture per screen.
    return perScreenPictures ? screenName : u"*"_s;
}

// A missing or unreadable file gives an empty map, and so does malformed JSON, because it parses
// to an empty object.
QHash<QString, QUrl> FakeDesktopPictures::load() const
{
    QFile file(m_stateFile);
    QHash<QString, QUrl> pictures;
    if (!file.open(QIODevice::ReadOnly))
        return pictures;
    const QJsonObject object = QJsonDocument::fromJson(file.readAll()).object();
    for (auto it = object.constBegin(); it != object.constEnd(); ++it)
        pictures.insert(it.key(), QUrl(it.value().toString()));
    return pictures;
}

void FakeDesktopPictures::save(const QHash<QString, QUrl> &pictures) const
{
    QJsonObject object;
    for (auto it = pictures.cbegin(); it != pictures.cend(); ++it)
        object.insert(it.key(), it.value().toString());
    QFile file(m_stateFile);
    // The whole map is rewritten each time; if the file cannot be opened, the run aborts rather
    // than leaving stale state.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        qFatal("cannot write the fake desktop's state");
    file.write(QJsonDocument(object).toJson());
}

std::optional<QUrl> FakeDesktopPictures::shown(const QString &screenName) const
{
    const QHash<QString, QUrl> pictures = load();
    // nullopt means nothing was ever recorded for this key, as distinct from the default picture.
    if (!pictures.contains(key(screenName)))
        return std::nullopt;
    return pictures.value(key(screenName));
}

void FakeDesktopPictures::show(const QString &screenName, const QUrl &picture)
{
    QHash<QString, QUrl> pictures = load();
    pictures.insert(key(screenName), picture);
    save(pictures);
}

QStringList FakeDesktopPictures::missingFiles() const
{
    QStringList missing;
    const QHash<QString, QUrl> pictures = load();
    for (const QUrl &picture : pictures) {
        // Pictures that are the default or not local files are never reported.
        if (picture != defaultPicture() && picture.isLocalFile() && !QFileInfo::exists(picture.toLocalFile()))
            missing.append(picture.toLocalFile());
    }
    return missing;
}

QCoro::Task<DesktopState> FakeDesktopPictures::state(Screen screen)
{
    co_await QCoro::sleepFor(std::chrono::milliseconds(0));
    // The failure is raised only after the suspension, so callers still see an asynchronous error.
    if (failReadsOn.contains(screen.name))
        throw DesktopError("the fake desktop cannot tell");
    DesktopPart part;
    if (canRead) {
        part.picture = shown(screen.name);
        // A null value here is what restoreScreens later treats as a request to reset.
        part.settings.insert(pictureKey, part.picture ? QJsonValue(part.picture->toString(QUrl::FullyEncoded)) : QJsonValue(QJsonValue::Null));
    }
    DesktopState state;
    state.insert(pictureKey, part);
    co_return state;
}

QCoro::Task<> FakeDesktopPictures::setPictures(QList<ScreenFile> files)
{
    co_await QCoro::sleepFor(setDelay);
    for (const ScreenFile &file : std::as_const(files)) {
        // The entry is logged before the failure check, and files handled before a failing screen
        // stay applied.
        log.append(u"set %1 %2"_s.arg(file.screen.name, file.file.fileName()));
        if (failSetsOn.contains(file.screen.name))
            throw DesktopError("the fake desktop refuses this screen");
        if (!ignoreSetsOn.contains(file.screen.name))
            show(file.screen.name, file.file);
    }
}

QCoro::Task<> FakeDesktopPictures::restoreScreens(QList<ScreenParts> screens)
{
    co_await QCoro::sleepFor(std::chrono::milliseconds(0));
    for (const ScreenParts &screen : std::as_const(screens)) {
        if (!screen.parts.contains(pictureKey))
            continue;
        const QString name = screen.screen.name;
        const QJsonValue picture = screen.parts.value(pictureKey).value(pictureKey);
        // A null or absent value resets the screen to the default picture.
        if (!picture.isString()) {
            log.append(u"reset %1"_s.arg(name));
            if (failResetsOn.contains(name))
                throw DesktopError("the fake desktop refuses this screen");
            show(name, defaultPicture());
            continue;
        }
        // StrictMode makes a malformed string invalid, so it is logged and then rejected.
        const QUrl url(picture.toString(), QUrl::StrictMode);
        log.append(u"restore %1 %2"_s.arg(name, url.fileName()));
        if (failRestoresOn.contains(name) || !url.isValid())
            throw DesktopError("the fake desktop refuses this screen");
        show(name, url);
    }
}

QJsonObject FakeDesktopPictures::settingsShowing(const QString &, const QUrl &picture) const
{
    return {{pictureKey, picture.toString(QUrl::FullyEncoded)}};
}

QCoro::Task<> FakeDesktopPictures::setSpanned(QUrl file)
{
    // Throws before any suspension or log entry.
    if (perScreenPictures)
        throw DesktopError("this desktop has a picture per screen");
    co_await QCoro::sleepFor(setDelay);
    log.append(u"span %1"_s.arg(file.fileName()));
    show(u"*"_s, file);
}
