#pragma once

#include "pictures/ArtShade.h"
#include "pictures/ArtStyle.h"
#include "pictures/Painting.h"
#include "pictures/SetCounter.h"
#include "pictures/WallpaperSet.h"

#include <QCoroTask>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class PicturePipeline;

// Puts pictures on the desktops and gives the user's own back: one picture on every screen, or
// per display the pictures that follow it on the other screens; a newer set supersedes an older
// one still under way; each step is told in a short note that clears itself. Main thread.
class WallpaperController : public QObject
{
    Q_OBJECT

public:
    // The picture `offset` places after the one shown; none when there is none to choose.
    using Chooser = std::function<std::optional<Painting>(qint64 offset)>;

    // The user's own pictures are kept in `originals` while ours show; the pictures of the other
    // screens go through `pipeline`, which outlives this.
    WallpaperController(const PicturePipeline &pipeline, StoredRecord originals, Chooser chooser,
                        QObject *parent = nullptr);

    // Puts the picture on every screen. Returns at once.
    void setOnEveryScreen(WallpaperItem item, ArtShade shade);
    // Puts the picture on the first screen and the pictures that follow it, loaded and styled in
    // `style`, on the others. Returns at once.
    void setPerDisplay(WallpaperItem first, ArtStyle style, ArtShade shade);
    // Stops any set under way and gives every screen the user's own picture back.
    QCoro::Task<> restore();

    // The note of the last step, for 4 seconds.
    std::optional<QString> note() const { return m_note; }
    // No set or restore is under way.
    bool isIdle() const { return m_inFlight == 0; }

Q_SIGNALS:
    // A set reached every screen; `pictureId` is the picture of the first.
    void wallpaperSet(qint64 pictureId);
    void noteChanged();

private:
    QCoro::Task<> gatherAndSet(Superseded set, WallpaperItem first, ArtStyle style, ArtShade shade, qsizetype screens);
    QCoro::Task<> finish(Superseded set, QList<WallpaperItem> items, ArtShade shade, QString successNote);
    void showNote(const QString &note);
    QCoro::Task<> clearNoteLater();

    const PicturePipeline &m_pipeline;
    // Numbers the sets and restores: a newer one supersedes those still under way.
    SetCounter m_sets;
    StoredRecord m_originals;
    Chooser m_choose;
    std::optional<QString> m_note;
    int m_inFlight = 0;
};
