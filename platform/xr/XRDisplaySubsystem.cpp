/*
 * Forwards the display listing to the running engine's XRRuntime; the span views that runtime's
 * own vector, so replacing the displays invalidates it.
 */
#include "platform/xr/XRDisplaySubsystem.h"

#include "platform/core/EngineCore.h"
#include "platform/xr/XRRuntime.h"

namespace platform {

std::span<const XRDisplaySubsystem> XRDisplaySubsystem::All()
{
    const XRRuntime* xr = RunningFacility<XRRuntime>();
    return xr ? xr->Displays() : std::span<const XRDisplaySubsystem>();
}

} // namespace platform
