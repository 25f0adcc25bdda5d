#pragma once

#include <glm/gtc/quaternion.hpp>

#include <cmath>

namespace platform {

/// The rotation scaled to unit length; one that is already unit length (within float rounding) is kept
/// exactly, so reading and writing a rotation again never changes it.
[[nodiscard]] inline glm::quat NormalizedRotation(glm::quat rotation)
{
    const float lengthSquared = glm::dot(rotation, rotation);
    if (std::abs(lengthSquared - 1.0f) <= 4e-7f) return rotation;
    if (lengthSquared <= 0.0f) return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    return rotation * (1.0f / std::sqrt(lengthSquared));
}

} // namespace platform
