#include "platform/xr/XRSettings.h"

#include "platform/core/Engine.h"
#include "platform/xr/XRManager.h"
#include "platform/xr/XRRuntime.h"

namespace platform {

XRSettings::XRSettings() = default;

XRSettings::~XRSettings() = default;

XRSettings* XRSettings::Current()
{
    Engine* engine = Engine::Running();
    return engine ? engine->XR().Settings() : nullptr;
}

XRManager& XRSettings::CreateManager()
{
    _manager = std::make_unique<XRManager>();
    return *_manager;
}

void XRSettings::RemoveManager() { _manager.reset(); }

} // namespace platform
