#pragma once

#include "platform/core/LifecycleComponent.h"
#include "platform/core/TypeBuilder.h"

namespace platform {

/// Stand-in for a bridge from hand tracking to the headset vendor's input: inert, known only by its type name.
class HandOVRBridge : public LifecycleComponent {
public:
    template <typename T>
    static void Reflect(TypeBuilder<T>&)
    {
    }
};

} // namespace platform
