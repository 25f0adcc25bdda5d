/*
 * Builds the collider's world-space box from the entity's current transform.
 */
#include "platform/physics/BoxCollider.h"

#include "platform/core/SceneEntity.h"

#include <glm/common.hpp>

namespace platform {

Shape BoxCollider::WorldShape() const
{
    const SceneEntity& entity = Entity();
    const glm::vec3 worldCenter = WorldPoint(center);
    // Size (2, 1, -4) with scale (1, 3, 0.5) gives half extents (1, 1.5, 1).
    const glm::vec3 halfExtents = 0.5f * glm::abs(size * entity.LossyScale());
    return Shape::Box(worldCenter, halfExtents, entity.WorldRotation());
}

} // namespace platform
