#pragma once

#include "pictures/ArtStyle.h"
#include "pictures/Painting.h"

#include <QCoroTask>
#include <QFuture>
#include <QImage>
#include <QObject>
#include <QPointF>

#include <functional>
#include <optional>

class FocusOverrides;

// Turns a painting into what the views show: loads its image, places it (the saved focus and zoom,
// else the focus found on this very image), measures its brightness, and styles it off the main
// thread. Every result names the painting it belongs to, so that its owner applies it only while
// that painting is still the chosen one. Only the newest load and the newest styling answer: an
// older one answers nothing. Main thread; the work runs on worker threads.
class PicturePipeline : public QObject
{
    Q_OBJECT

public:
    struct Loaded
    {
        Painting painting;
        // Null when it could not be read or downloaded.
        QImage image;
        QPointF focus{0.5, 0.5};
        double zoom = 1.0;
        // The focus and zoom are the user's own.
        bool focusIsCustom = false;
        // None without an image.
        std::optional<double> brightness;
    };

    struct Styled
    {
        Painting painting;
        QImage image;
        // The picture it was styled from, reduced to what its small views need; null when the
        // styled image is that picture itself (the style Original) or it is small already.
        QImage reducedSource;
    };

    explicit PicturePipeline(const FocusOverrides &overrides, QObject *parent = nullptr);

    QCoro::Task<std::optional<Loaded>> load(Painting painting);
    // A picture of its own beside the one shown (another screen's): loaded and placed as load()
    // does, then styled in `style`, as long as `wanted` says so after each step. Not one of the
    // newest-only loads and stylings, and not counted in them. None when it cannot be loaded or
    // is no longer wanted.
    QCoro::Task<std::optional<QImage>> loadStyled(Painting painting, ArtStyle style, std::function<bool()> wanted) const;
    QCoro::Task<std::optional<Styled>> style(Painting painting, QImage image, ArtStyle style);
    // The painting's picture read again from the image cache or the photo file, for a styling or a
    // face search once only its reduced copy is kept; null when it cannot be read.
    QCoro::Task<QImage> reload(Painting painting);
    // Readies a painting ahead of its turn: a catalog work in the image cache, a user's photo
    // (never cached) decoded and kept until it is loaded. Only the latest one asked for is kept.
    QCoro::Task<> prefetch(Painting painting);

    bool isLoading() const { return m_loading > 0; }
    bool isStyling() const { return m_styling > 0; }
    bool isIdle() const { return !isLoading() && !isStyling(); }

    const FocusOverrides &overrides() const { return m_overrides; }

private:
    // Sets the focus and zoom of a loaded picture: the saved ones, else the focus found on it.
    // False when it is no longer wanted.
    QCoro::Task<bool> place(Loaded &loaded, std::function<bool()> wanted) const;
    // The photo read ahead, when it is `painting`: taken out of the pipeline, else let go.
    std::optional<QFuture<QImage>> takeAhead(const Painting &painting);

    struct Ahead
    {
        Painting painting;
        QFuture<QImage> image;
    };

    const FocusOverrides &m_overrides;
    std::optional<Ahead> m_ahead;
    int m_loading = 0;
    int m_styling = 0;
    quint64 m_loadGeneration = 0;
    quint64 m_styleGeneration = 0;
};
