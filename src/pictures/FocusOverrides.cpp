/*
 * Stores each picture's chosen focus and zoom as one JSON object in a StoredRecord that is read
 * afresh on every call. focus and zoom both go through entryOf, while save and remove read the
 * object, change one key and write the whole object back.
 */
#include "FocusOverrides.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>

namespace {

QJsonObject parse(const QString &text)
{
    // Text that is not a JSON object gives an empty object, so a damaged record reads as having no
    // entries.
    return QJsonDocument::fromJson(text.toUtf8()).object();
}

QString serialised(const QJsonObject &overrides)
{
    return QString::fromUtf8(QJsonDocument(overrides).toJson(QJsonDocument::Compact));
}

} // namespace

FocusOverrides::FocusOverrides(StoredRecord record)
    : m_record(std::move(record))
{
}

// The numbers of a picture's entry; empty unless the entry is a list of numbers only. JSON writes a
// number that is not finite as null, so null reads back as NaN.
QList<double> FocusOverrides::entryOf(qint64 id) const
{
    const QJsonValue entry = parse(m_record.read()).value(QString::number(id));
    if (!entry.isArray())
        return {};
    QList<double> numbers;
    for (const QJsonValue &item : entry.toArray()) {
        if (item.isNull())
            numbers.append(qQNaN());
        else if (item.isDouble())
            numbers.append(item.toDouble());
        else
            return {};
    }
    return numbers;
}

std::optional<QPointF> FocusOverrides::focus(qint64 id) const
{
    const QList<double> entry = entryOf(id);
    // An entry [0.3, null] reads as [0.3, NaN] and gives no focus, while [0.3, 0.4] alone still
    // gives a focus, with zoom 1.
    if (entry.size() < 2 || !std::isfinite(entry[0]) || !std::isfinite(entry[1]))
        return std::nullopt;
    return QPointF(entry[0], entry[1]);
}

double FocusOverrides::zoom(qint64 id) const
{
    const QList<double> entry = entryOf(id);
    if (entry.size() < 3 || !std::isfinite(entry[2]))
        return 1.0;
    return entry[2];
}

void FocusOverrides::save(qint64 id, QPointF focus, double zoom)
{
    QJsonObject overrides = parse(m_record.read());
    overrides.insert(QString::number(id), QJsonArray{focus.x(), focus.y(), zoom});
    m_record.write(serialised(overrides));
}

void FocusOverrides::remove(qint64 id)
{
    QJsonObject overrides = parse(m_record.read());
    overrides.remove(QString::number(id));
    m_record.write(serialised(overrides));
}
