#pragma once

#include "platform/core/LifecycleComponent.h"
#include "platform/core/TypeBuilder.h"

namespace platform {

/// Stand-in for the headset vendor's mixed-reality room: inert, known only by its type name.
class MRUKRoom : public LifecycleComponent {
public:
    template <typename T>
    static void Reflect(TypeBuilder<T>&)
    {
    }
};

} // namespace platform
