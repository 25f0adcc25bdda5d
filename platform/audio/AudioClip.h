#pragma once

#include "platform/core/AuthoredAsset.h"
#include "platform/content/FieldCodec.h"

namespace platform {

/// A sound shared by reference; audio sources play it.
class AudioClip : public AuthoredAsset {
public:
    template <typename T>
    static void Reflect(TypeBuilder<T>&)
    {
    }
};

} // namespace platform
