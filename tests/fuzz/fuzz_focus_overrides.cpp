// The "focusOverrides" record of the settings.

#include "FuzzTarget.h"

#include "MemorySettingsStore.h"
#include "pictures/FocusOverrides.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString record = QString::fromUtf8(fuzzInput(data, size));
    fuzzSettings().setValue(QStringLiteral("focusOverrides"), record);
    for (const qint64 id : {qint64(0), qint64(1), qint64(12), qint64(-1)}) {
        focusOverride(id);
        zoomOverride(id);
    }
    // Whatever the record held, what is saved reads back, and what is removed is gone.
    saveFocusOverride(1, QPointF(0.25, 0.75), 1.5);
    fuzzCheck(focusOverride(1) == QPointF(0.25, 0.75) && zoomOverride(1) == 1.5, "a saved focus reads back");
    removeFocusOverride(1);
    fuzzCheck(!focusOverride(1) && zoomOverride(1) == 1.0, "a removed focus is gone");
    return 0;
}
