#include "FuzzTarget.h"

#include "MemorySettingsStore.h"
#include "platform/Platform.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>

namespace {

MemorySettingsStore *g_settings = nullptr;

void prepare()
{
    static int argc = 1;
    static char name[] = "pelmora-fuzz";
    static char *argv[] = {name, nullptr};
    new QCoreApplication(argc, argv);
    auto settings = std::make_unique<MemorySettingsStore>();
    g_settings = settings.get();
    Platform::setSettings(std::move(settings));
}

} // namespace

QByteArray fuzzInput(const uint8_t *data, size_t size)
{
    static const bool prepared = (prepare(), true);
    Q_UNUSED(prepared)
    return QByteArray(reinterpret_cast<const char *>(data), qsizetype(size));
}

MemorySettingsStore &fuzzSettings()
{
    return *g_settings;
}

void fuzzCheck(bool promise, const char *what)
{
    if (promise)
        return;
    std::fprintf(stderr, "broken promise: %s\n", what);
    std::abort();
}
