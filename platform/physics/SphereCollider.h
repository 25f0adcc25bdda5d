#pragma once

#include "platform/physics/Collider.h"

#include <glm/vec3.hpp>

namespace platform {

/// A sphere collider: a sphere of `radius` around `center`, in the entity's local space.
class SphereCollider : public Collider {
public:
    /// Authored fields: the collider's and the sphere's own.
    template <typename T>
    static void Reflect(TypeBuilder<T>& type)
    {
        Collider::Reflect(type);
        type.Field("center", &SphereCollider::center).Field("radius", &SphereCollider::radius);
    }

    /// The sphere moved with the entity, its radius scaled by the largest axis of the lossy scale.
    [[nodiscard]] Shape WorldShape() const override;

    glm::vec3 center{0.0f};
    float radius = 0.5f;
};

} // namespace platform
