#pragma once

#include "platform/core/Color.h"

#include <glm/vec3.hpp>

#include <span>
#include <string>
#include <vector>

namespace platform {

/// The authoring tool's drawing for a selected object: wire spheres and rays in world space, each in the
/// colour set when it was drawn, recorded in drawing order to be read back (the tool shows no window).
class Gizmos {
public:
    /// One recorded primitive.
    struct Primitive {
        enum class Shape { WireSphere, Ray };

        Shape shape = Shape::WireSphere;
        Color color;
        glm::vec3 origin{0.0f};    ///< the sphere's centre, or the ray's start
        glm::vec3 direction{0.0f}; ///< the ray's direction and length (rays only)
        float radius = 0.0f;       ///< spheres only

        /// "wire sphere centre (x, y, z) radius r RGBA(...)" or "ray from (x, y, z) along (x, y, z) RGBA(...)".
        [[nodiscard]] std::string ToText() const;
    };

    /// The colour of the primitives drawn next; white until set.
    void SetColor(Color color) { _color = color; }
    void DrawWireSphere(glm::vec3 center, float radius);
    /// A ray from `from` to `from + direction`.
    void DrawRay(glm::vec3 from, glm::vec3 direction);

    /// Everything drawn so far, in drawing order.
    [[nodiscard]] std::span<const Primitive> Primitives() const { return _primitives; }

private:
    Color _color{1.0f, 1.0f, 1.0f, 1.0f};
    std::vector<Primitive> _primitives;
};

} // namespace platform
