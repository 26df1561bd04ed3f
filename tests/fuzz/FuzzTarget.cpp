#include "FuzzTarget.h"

#include "MemorySettingsStore.h"
#include "platform/Platform.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

// Made on first use: an application object (the image readers find their plugins through it) and
// settings kept in memory (the catalog reads one).
void prepare()
{
    static const bool prepared = [] {
        static int argc = 1;
        static char name[] = "pelmora-fuzz";
        static char *argv[] = {name, nullptr};
        new QCoreApplication(argc, argv);
        Platform::setSettings(std::make_unique<MemorySettingsStore>());
        return true;
    }();
    Q_UNUSED(prepared);
}

} // namespace

QByteArray fuzzInput(const uint8_t *data, size_t size)
{
    prepare();
    return QByteArray(reinterpret_cast<const char *>(data), qsizetype(size));
}

void fuzzCheck(bool promise, const char *what)
{
    if (promise)
        return;
    std::fprintf(stderr, "broken promise: %s\n", what);
    std::abort();
}
