/*
 * Keeps one process-wide layer; current() makes a do-nothing default when none is installed yet.
 */
#include "DesktopLayer.h"

namespace {

std::unique_ptr<DesktopLayer> g_layer;

} // namespace

DesktopLayer &DesktopLayer::current()
{
    if (!g_layer)
        g_layer = std::make_unique<DesktopLayer>();
    return *g_layer;
}

void DesktopLayer::install(std::unique_ptr<DesktopLayer> layer)
{
    g_layer = std::move(layer);
}
