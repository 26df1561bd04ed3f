// ~/.config/autostart/pelmora.desktop: the login entry, as Pelmora wrote it or as the desktop's
// own settings left it.

#include "FuzzTarget.h"

#include "platform/AutostartEntry.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray text = fuzzInput(data, size);
    AutostartEntry::isDisabled(text);
    const QByteArray on = AutostartEntry::enabled(text);
    fuzzCheck(!AutostartEntry::isDisabled(on), "an entry turned on reads as on");
    fuzzCheck(AutostartEntry::enabled(on) == on, "an entry turned on stays as it is when turned on again");
    fuzzCheck(on.count('\n') == text.count('\n'), "turning an entry on keeps its lines");
    return 0;
}
