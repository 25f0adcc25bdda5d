/*
 * Places the capsule in world space as a core segment and a radius, the segment's ends lying
 * halfCore to either side of the transformed centre.
 */
#include "platform/physics/CapsuleCollider.h"

#include "platform/core/SceneEntity.h"

#include <glm/common.hpp>

#include <algorithm>

namespace platform {

Shape CapsuleCollider::WorldShape() const
{
    const SceneEntity& entity = Entity();
    const int axis = direction >= 0 && direction <= 2 ? direction : 1;
    const glm::vec3 scale = glm::abs(entity.LossyScale());
    const float worldRadius = std::max(radius, 0.0f) * std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
    // Default radius 0.5 and height 2 at unit scale give 1 - 0.5 = 0.5; at 0 both ends coincide.
    const float halfCore = std::max(0.5f * height * scale[axis] - worldRadius, 0.0f);
    glm::vec3 localAxis{0.0f};
    localAxis[axis] = 1.0f;
    const glm::vec3 worldAxis = entity.WorldRotation() * localAxis;
    const glm::vec3 worldCenter = WorldPoint(center);
    return Shape::Capsule(worldCenter - halfCore * worldAxis, worldCenter + halfCore * worldAxis, worldRadius);
}

} // namespace platform
