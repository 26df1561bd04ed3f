// The forecast service's quarter-hour answer.

#include "FuzzTarget.h"

#include "weather/ForecastDecoding.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray body = fuzzInput(data, size);
    try {
        // The decoded result is dropped and a DecodeError is an accepted outcome, so only crashes
        // count.
        ForecastDecoding::decodeMinutely(body);
    } catch (const DecodeError &) {
    }
    return 0;
}
