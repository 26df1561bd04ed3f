// ~/.fehbg: the command line with which feh shows the pictures again.

#include "FuzzTarget.h"

#include "platform/desktops/X11DesktopPictures.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    X11DesktopPictures::fehbgArguments(QString::fromUtf8(fuzzInput(data, size)));
    return 0;
}
