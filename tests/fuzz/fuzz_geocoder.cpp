// The geocoding search's answer, as places and as suggestions, and the reverse geocoder's answer.

#include "FuzzTarget.h"

#include "platform/OnlineGeocoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray body = fuzzInput(data, size);
    OnlineGeocoder::searchResults(body);
    OnlineGeocoder::searchResults(body, {QStringLiteral("France")});
    OnlineGeocoder::suggestionResults(body);
    OnlineGeocoder::reverseResults(body, Coordinate{52.52, 13.405});
    return 0;
}
