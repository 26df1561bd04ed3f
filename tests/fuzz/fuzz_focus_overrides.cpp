// The "focusOverrides" record of the settings.

#include "FuzzTarget.h"

#include "pictures/FocusOverrides.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QString record = QString::fromUtf8(fuzzInput(data, size));
    FocusOverrides overrides({[&] { return record; }, [&](const QString &text) { record = text; }, [&] { record.clear(); }});
    for (const qint64 id : {qint64(0), qint64(1), qint64(12), qint64(-1)}) {
        overrides.focus(id);
        overrides.zoom(id);
    }
    // Whatever the record held, what is saved reads back, and what is removed is gone.
    overrides.save(1, QPointF(0.25, 0.75), 1.5);
    fuzzCheck(overrides.focus(1) == QPointF(0.25, 0.75) && overrides.zoom(1) == 1.5, "a saved focus reads back");
    overrides.remove(1);
    fuzzCheck(!overrides.focus(1) && overrides.zoom(1) == 1.0, "a removed focus is gone");
    return 0;
}
