#pragma once

#include "platform/core/AuthoredAsset.h"
#include "platform/content/FieldCodec.h"

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

namespace platform {

/// A picture for images: its size in pixels and, for sliced drawing, the borders (left, bottom,
/// right, top, in pixels) that keep their size while the middle stretches.
class Sprite : public AuthoredAsset {
public:
    template <typename T>
    static void Reflect(TypeBuilder<T>& type)
    {
        type.Field("size", &Sprite::size).Field("border", &Sprite::border);
    }

    glm::vec2 size{100.0f, 100.0f};
    glm::vec4 border{0.0f};
};

} // namespace platform
