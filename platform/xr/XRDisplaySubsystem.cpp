#include "platform/xr/XRDisplaySubsystem.h"

#include "platform/core/Engine.h"
#include "platform/xr/XRRuntime.h"

namespace platform {

std::span<const XRDisplaySubsystem> XRDisplaySubsystem::All()
{
    Engine* engine = Engine::Running();
    return engine ? engine->XR().Displays() : std::span<const XRDisplaySubsystem>();
}

} // namespace platform
