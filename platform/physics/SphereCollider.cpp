/*
 * Builds the world-space sphere from the local one; a negative radius counts as zero, and mirrored
 * axes count by size, so radius 0.5 under scale (1, -3, 2) becomes 1.5.
 */
#include "platform/physics/SphereCollider.h"

#include "platform/core/SceneEntity.h"

#include <glm/common.hpp>

#include <algorithm>

namespace platform {

Shape SphereCollider::WorldShape() const
{
    const SceneEntity& entity = Entity();
    const glm::vec3 worldCenter = WorldPoint(center);
    const glm::vec3 scale = glm::abs(entity.LossyScale());
    return Shape::Sphere(worldCenter, std::max(radius, 0.0f) * std::max({scale.x, scale.y, scale.z}));
}

} // namespace platform
