#pragma once

#include "pictures/StoredRecord.h"

#include <QPointF>
#include <QtGlobal>

#include <optional>

// The focus and zoom the user chose per picture, kept in one record: JSON text of an object from
// the picture's id in decimal to [x, y, zoom] ([x, y] is read too). Every call reads or writes the
// record afresh. Main thread.
class FocusOverrides
{
public:
    explicit FocusOverrides(StoredRecord record);

    // The saved focus of a picture; none when the entry is missing, too short, not a list of
    // numbers, or when x or y is not finite.
    std::optional<QPointF> focus(qint64 id) const;
    // The saved zoom of a picture; 1 when there is none or it is not finite.
    double zoom(qint64 id) const;

    void save(qint64 id, QPointF focus, double zoom);
    void remove(qint64 id);

private:
    QList<double> entryOf(qint64 id) const;

    StoredRecord m_record;
};
