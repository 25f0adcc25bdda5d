#pragma once

#include "platform/core/Component.h"
#include "platform/content/FieldCodec.h"

namespace platform {

/// Renders the view from its entity's placement; the main camera is the one whose entity is tagged "MainCamera".
class Camera : public Component {
public:
    /// No authored fields beyond the enabled flag.
    template <typename T>
    static void Reflect(TypeBuilder<T>&)
    {
    }
};

} // namespace platform
