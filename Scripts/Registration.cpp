#include "Registration.h"

#include "platform/core/Engine.h"
#include "platform/core/TypeRegistry.h"

namespace loto {

void RegisterTypes()
{
}

void RegisterHooks(platform::Engine& engine)
{
    (void)engine;
}

} // namespace loto
