/*
 * Owns the optional XRManager and finds the running engine's settings through its XRRuntime.
 */
#include "platform/xr/XRSettings.h"

#include "platform/core/EngineCore.h"
#include "platform/xr/XRManager.h"
#include "platform/xr/XRRuntime.h"

namespace platform {

XRSettings::XRSettings() = default;

// Defaulted here, where XRManager is a complete type that the unique_ptr can delete.
XRSettings::~XRSettings() = default;

XRSettings* XRSettings::Running()
{
    const XRRuntime* xr = RunningFacility<XRRuntime>();
    return xr ? xr->Settings() : nullptr;
}

XRManager& XRSettings::CreateManager()
{
    _manager = std::make_unique<XRManager>();
    return *_manager;
}

void XRSettings::RemoveManager() { _manager.reset(); }

} // namespace platform
