#pragma once

#include "platform/physics/Aabb.h"
#include "platform/physics/Shape.h"

#include <glm/vec3.hpp>

#include <limits>
#include <optional>

namespace platform {

/// The distance along a ray with unit direction at which it first touches the solid shape, if that is within
/// [0, maxDistance]; a ray starting inside or on the surface hits at 0, a shape wholly behind the origin is missed.
[[nodiscard]] std::optional<float> Raycast(const Shape& shape, glm::vec3 origin, glm::vec3 direction,
    float maxDistance = std::numeric_limits<float>::infinity());

/// True when the two solid shapes share at least one point; touching counts, and the answer is symmetric.
[[nodiscard]] bool Overlaps(const Shape& a, const Shape& b);

/// The smallest world axis-aligned box holding the shape.
[[nodiscard]] Aabb WorldBounds(const Shape& shape);

} // namespace platform
