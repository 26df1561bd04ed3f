// The radar service's capabilities document and the frame time taken from it.

#include "FuzzTarget.h"

#include "weather/NOAARadar.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray document = fuzzInput(data, size);
    const QStringList times = NOAARadar::timesFromCapabilities(document);
    if (!times.isEmpty())
        NOAARadar::frameTime(times.last());
    return 0;
}
