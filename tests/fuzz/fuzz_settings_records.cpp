// The "originalWallpapers" record of the settings: the user's own desktop pictures by screen.

#include "FuzzTarget.h"

#include "pictures/WallpaperFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString record = QString::fromUtf8(fuzzInput(data, size));
    WallpaperFiles::originalWallpapers({[&] { return record; }, {}, {}});
    return 0;
}
