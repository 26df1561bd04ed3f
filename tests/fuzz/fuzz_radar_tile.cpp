// The radar service's map tile.

#include "FuzzTarget.h"

#include "pictures/ImageCache.h"
#include "weather/NOAARadar.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray tile = fuzzInput(data, size);
    // The program's image readers work under the limit its pictures set.
    limitImageReaders();
    // A spot inside the tile, and one in its corner where the 3 by 3 pixels are clamped.
    NOAARadar::tileShowsRain(tile, QPoint(175, 32));
    NOAARadar::tileShowsRain(tile, QPoint(255, 0));
    return 0;
}
