#pragma once

#include <QString>

#include <optional>

// Read-only values installed with the program (one file per value in its data folder), such as
// the forecast provider's key. They are never part of the user's settings.
class PackagedData
{
public:
    // The folder share/pelmora beside the program's bin folder.
    PackagedData();
    explicit PackagedData(QString folder);

    // The file's text, or nothing when the file is absent or unreadable.
    std::optional<QString> value(const QString &name) const;

private:
    QString m_folder;
};
