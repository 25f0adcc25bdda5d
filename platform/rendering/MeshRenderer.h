#pragma once

#include "platform/rendering/Renderer.h"

namespace platform {

/// Draws the mesh of its entity's mesh filter with its materials.
class MeshRenderer : public Renderer {
public:
    /// Authored fields: the renderer's.
    template <typename T>
    static void Reflect(TypeBuilder<T>& type)
    {
        Renderer::Reflect(type);
    }
};

} // namespace platform
