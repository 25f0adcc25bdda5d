#pragma once

#include "platform/physics/Collider.h"

#include <glm/vec3.hpp>

namespace platform {

/// A capsule collider: `height` long end to end along the local axis `direction` (0 = X, 1 = Y, 2 = Z),
/// `radius` thick, centred on `center`, in the entity's local space.
class CapsuleCollider : public Collider {
public:
    /// Authored fields: the collider's and the capsule's own.
    template <typename T>
    static void Reflect(TypeBuilder<T>& type)
    {
        Collider::Reflect(type);
        type.Field("center", &CapsuleCollider::center)
            .Field("radius", &CapsuleCollider::radius)
            .Field("height", &CapsuleCollider::height)
            .Field("direction", &CapsuleCollider::direction);
    }

    [[nodiscard]] float Radius() const { return radius; }
    /// Sets the radius; the physics world sees the new size at its next step.
    void SetRadius(float value)
    {
        radius = value;
        FieldsChanged();
    }

    /// The capsule moved with the entity: the height scaled by the lossy scale along its axis, the radius by the
    /// larger of the other two; a height below twice the radius gives a sphere; a direction out of 0..2 reads as Y.
    [[nodiscard]] Shape WorldShape() const override;

    glm::vec3 center{0.0f};
    float radius = 0.5f;
    float height = 2.0f;
    int direction = 1;
};

} // namespace platform
