#pragma once

#include "platform/core/Component.h"
#include "platform/core/TypeBuilder.h"

namespace platform {

/// The walking character's controller; only its enabled flag is used.
class CharacterController : public Component {
public:
    /// No authored fields beyond the enabled flag.
    template <typename T>
    static void Reflect(TypeBuilder<T>&)
    {
    }
};

} // namespace platform
