#pragma once

#include "platform/rendering/Renderer.h"

#include <glm/glm.hpp>

#include <vector>

namespace platform {

/// Draws a polyline through its points (world space) with its first material.
class LineRenderer : public Renderer {
public:
    /// Authored fields: the renderer's and the points.
    template <typename T>
    static void Reflect(TypeBuilder<T>& type)
    {
        Renderer::Reflect(type);
        type.Field("positions", &LineRenderer::positions);
    }

    /// The line's points in order.
    std::vector<glm::vec3> positions;
};

} // namespace platform
