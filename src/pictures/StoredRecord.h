#pragma once

#include <QFuture>
#include <QString>

#include <functional>

// A record kept in the settings as JSON text, reached through the functions its owner gives, so
// that the picture code needs no settings of its own. Main thread.
struct StoredRecord
{
    std::function<QString()> read;
    std::function<void(const QString &)> write;
    std::function<void()> remove;
    // Finishes once what was written is in the settings file.
    std::function<QFuture<void>()> saved;
};
