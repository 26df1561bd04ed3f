#pragma once

#include <QMetaType>
#include <QString>
#include <QUrl>

#include <optional>

// One picture of the catalogs, or one of the user's own photos (then `url` is a file).
struct Painting
{
    qint64 id = 0;
    QString title;
    QString artist;
    QString date; // free text
    QUrl url;
    QString mood;
    QString artistID;
    QString sky;    // empty when not given
    QString light;  // empty when not given
    QString season; // empty when not given
    bool isPhoto = false;

    // The caption line: artist and date, then where the picture comes from.
    QString creditLine() const;
    // A catalog picture whose image host holds the archives' host marker.
    bool creditedToArchives() const;

    friend bool operator==(const Painting &, const Painting &) = default;
};

Q_DECLARE_METATYPE(std::optional<Painting>)
