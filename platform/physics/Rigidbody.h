#pragma once

#include "platform/core/Component.h"
#include "platform/core/TypeBuilder.h"

#include <glm/vec3.hpp>

namespace platform {

/// A body's motion state as the application reads and sets it; the physics world does not move bodies.
class Rigidbody : public Component {
public:
    /// Fields: the velocity is copied with the body but is run-time state, not shown to authors.
    template <typename T>
    static void Reflect(TypeBuilder<T>& type)
    {
        type.Field("linearVelocity", &Rigidbody::linearVelocity).Hidden();
    }

    /// World-space velocity in metres per second.
    glm::vec3 linearVelocity{0.0f};
};

} // namespace platform
