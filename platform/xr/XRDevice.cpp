/*
 * Answers the device model query from the running engine's XRRuntime, or with empty text.
 */
#include "platform/xr/XRDevice.h"

#include "platform/core/EngineCore.h"
#include "platform/xr/XRRuntime.h"

namespace platform {

std::string XRDevice::Model()
{
    const XRRuntime* xr = RunningFacility<XRRuntime>();
    return xr ? xr->DeviceModel() : std::string();
}

} // namespace platform
