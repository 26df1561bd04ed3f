// The release feed of "Check for Updates…": {"version": "…", "url": "…"}.

#include "FuzzTarget.h"

#include "app/UpdateCheck.h"
#include "platform/Http.h"

#include <algorithm>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray feed = fuzzInput(data, size);
    const UpdateCheck::Result result = UpdateCheck::read(feed, QStringLiteral("1.0.0"));
    UpdateCheck::message(result, QStringLiteral("1.0.0"));
    if (result.kind == UpdateCheck::Result::Kind::Failed)
        return 0;
    // What the notice shows of the feed is a short version number, and what it opens a web page.
    const bool number = std::all_of(result.version.cbegin(), result.version.cend(), [](QChar c) { return c.isDigit() || c == u'.'; });
    fuzzCheck(!result.version.isEmpty() && result.version.size() <= 32 && number, "the version shown is a version number");
    fuzzCheck(Http::isWebAddress(result.page), "the release page is a web address");
    return 0;
}
