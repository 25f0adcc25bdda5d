#pragma once

#include "platform/core/Component.h"
#include "platform/content/FieldCodec.h"

namespace platform {

/// Lights the scene while enabled and active.
class Light : public Component {
public:
    /// No authored fields beyond the enabled flag.
    template <typename T>
    static void Reflect(TypeBuilder<T>&)
    {
    }
};

} // namespace platform
