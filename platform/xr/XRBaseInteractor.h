#pragma once

#include "platform/core/Component.h"
#include "platform/core/TypeBuilder.h"

namespace platform {

/// Base of the XR interactors: a part of a controller or hand that selects interactables while it is enabled.
class XRBaseInteractor : public Component {
public:
    template <typename T>
    static void Reflect(TypeBuilder<T>&)
    {
    }
};

} // namespace platform
