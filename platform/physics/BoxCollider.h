#pragma once

#include "platform/physics/Collider.h"

#include <glm/vec3.hpp>

namespace platform {

/// A box collider: a box of `size` centred on `center`, both in the entity's local space.
class BoxCollider : public Collider {
public:
    /// Authored fields: the collider's and the box's own.
    template <typename T>
    static void Reflect(TypeBuilder<T>& type)
    {
        Collider::Reflect(type);
        type.Field("center", &BoxCollider::center).Field("size", &BoxCollider::size);
    }

    /// The box turned and scaled with the entity; a negative size or scale counts as its magnitude.
    [[nodiscard]] Shape WorldShape() const override;

    glm::vec3 center{0.0f};
    glm::vec3 size{1.0f};
};

} // namespace platform
