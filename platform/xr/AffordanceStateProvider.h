#pragma once

#include "platform/core/Component.h"
#include "platform/core/TypeBuilder.h"

namespace platform {

/// Drives the visual feedback of an interactor or interactable while it is enabled; switched off, it shows none.
class AffordanceStateProvider : public Component {
public:
    template <typename T>
    static void Reflect(TypeBuilder<T>&)
    {
    }
};

} // namespace platform
