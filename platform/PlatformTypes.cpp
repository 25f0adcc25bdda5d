#include "platform/PlatformTypes.h"

#include "platform/core/TypeRegistry.h"

namespace platform {

void RegisterPlatformTypes()
{
    // content

    // physics

    // rendering

    // ui

    // xr

    // input
}

} // namespace platform
