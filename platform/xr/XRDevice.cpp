#include "platform/xr/XRDevice.h"

#include "platform/core/Engine.h"
#include "platform/xr/XRRuntime.h"

namespace platform {

std::string XRDevice::Model()
{
    Engine* engine = Engine::Running();
    return engine ? engine->XR().DeviceModel() : std::string();
}

} // namespace platform
