#include "FuzzTarget.h"

#include "MemorySettingsStore.h"
#include "platform/Platform.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

// Made on first use, by whichever of the two functions below comes first.
MemorySettingsStore &prepared()
{
    static MemorySettingsStore *const settings = [] {
        static int argc = 1;
        static char name[] = "pelmora-fuzz";
        static char *argv[] = {name, nullptr};
        new QCoreApplication(argc, argv);
        auto store = std::make_unique<MemorySettingsStore>();
        MemorySettingsStore *kept = store.get();
        Platform::setSettings(std::move(store));
        return kept;
    }();
    return *settings;
}

} // namespace

QByteArray fuzzInput(const uint8_t *data, size_t size)
{
    prepared();
    return QByteArray(reinterpret_cast<const char *>(data), qsizetype(size));
}

MemorySettingsStore &fuzzSettings()
{
    return prepared();
}

void fuzzCheck(bool promise, const char *what)
{
    if (promise)
        return;
    std::fprintf(stderr, "broken promise: %s\n", what);
    std::abort();
}
