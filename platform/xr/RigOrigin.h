#pragma once

#include "platform/core/Component.h"
#include "platform/core/TypeBuilder.h"

namespace platform {

/// Marks the root entity of the player's XR rig: moving that entity moves the tracked space with the
/// head and the controllers below it.
class RigOrigin : public Component {
public:
    template <typename T>
    static void Reflect(TypeBuilder<T>&)
    {
    }
};

} // namespace platform
