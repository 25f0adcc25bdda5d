#include "Registration.h"

#include "platform/core/Engine.h"
#include "platform/PlatformTypes.h"
#include "platform/core/TypeRegistry.h"

namespace loto {

void RegisterTypes()
{
    platform::RegisterPlatformTypes();

    // Scene flow

    // Player rig

    // Training missions

    // Teleport navigation

    // Welcome and menus

    // Scene props
}

void RegisterHooks(platform::Engine& engine)
{
    (void)engine;
    // Registration moment

    // Before the first scene

    // After the first scene
}

} // namespace loto
