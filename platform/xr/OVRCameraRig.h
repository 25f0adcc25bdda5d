#pragma once

#include "platform/core/LifecycleComponent.h"
#include "platform/core/TypeBuilder.h"

namespace platform {

/// Stand-in for the headset vendor's camera rig: inert, known only by its type name.
class OVRCameraRig : public LifecycleComponent {
public:
    template <typename T>
    static void Reflect(TypeBuilder<T>&)
    {
    }
};

} // namespace platform
