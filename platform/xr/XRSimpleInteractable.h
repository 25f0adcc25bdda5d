#pragma once

#include "platform/core/Component.h"
#include "platform/core/TypeBuilder.h"

namespace platform {

/// Makes its entity an object that XR interactors can hover and select.
class XRSimpleInteractable : public Component {
public:
    template <typename T>
    static void Reflect(TypeBuilder<T>&)
    {
    }
};

} // namespace platform
