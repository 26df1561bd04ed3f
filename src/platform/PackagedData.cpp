/*
 * Reads one packaged value per file from a folder fixed when the object is made.
 */
#include "PackagedData.h"

#include <QCoreApplication>
#include <QFile>

PackagedData::PackagedData()
    : PackagedData(QCoreApplication::applicationDirPath() + QStringLiteral("/../share/pelmora"))
{
}

PackagedData::PackagedData(QString folder)
    : m_folder(std::move(folder))
{
}

std::optional<QString> PackagedData::value(const QString &name) const
{
    QFile file(m_folder + u'/' + name);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // The whole file as UTF-8, with any trailing newline kept.
    return QString::fromUtf8(file.readAll());
}
