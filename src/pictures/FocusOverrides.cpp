#include "FocusOverrides.h"

#include "platform/Platform.h"
#include "platform/SettingsStore.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>

namespace {

const QString overridesKey = QStringLiteral("focusOverrides");

QJsonObject readOverrides()
{
    return QJsonDocument::fromJson(Platform::settings().stringValue(overridesKey).toUtf8()).object();
}

void writeOverrides(const QJsonObject &overrides)
{
    Platform::settings().setValue(overridesKey,
                                  QString::fromUtf8(QJsonDocument(overrides).toJson(QJsonDocument::Compact)));
}

// The numbers of a picture's entry; empty unless the entry is a list of numbers only. JSON writes a
// number that is not finite as null, so null reads back as NaN.
QList<double> entryOf(qint64 id)
{
    const QJsonValue entry = readOverrides().value(QString::number(id));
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

} // namespace

std::optional<QPointF> focusOverride(qint64 id)
{
    const QList<double> entry = entryOf(id);
    if (entry.size() < 2 || !std::isfinite(entry[0]) || !std::isfinite(entry[1]))
        return std::nullopt;
    return QPointF(entry[0], entry[1]);
}

double zoomOverride(qint64 id)
{
    const QList<double> entry = entryOf(id);
    if (entry.size() < 3 || !std::isfinite(entry[2]))
        return 1.0;
    return entry[2];
}

void saveFocusOverride(qint64 id, QPointF focus, double zoom)
{
    QJsonObject overrides = readOverrides();
    overrides.insert(QString::number(id), QJsonArray{focus.x(), focus.y(), zoom});
    writeOverrides(overrides);
}

void removeFocusOverride(qint64 id)
{
    QJsonObject overrides = readOverrides();
    overrides.remove(QString::number(id));
    writeOverrides(overrides);
}
