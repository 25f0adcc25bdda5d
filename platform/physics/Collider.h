#pragma once

#include "platform/core/Component.h"
#include "platform/core/TypeBuilder.h"
#include "platform/physics/Shape.h"

#include <glm/vec3.hpp>

#include <cstdint>

namespace platform {

class PhysicsWorld;

/// A solid or trigger volume on its entity, on its entity's layer. It takes part in ray casts and contacts
/// while it is enabled on a live, active entity: from its enabling to its disabling or destruction.
class Collider : public Component {
public:
    /// Authored fields of every collider.
    template <typename T>
    static void Reflect(TypeBuilder<T>& type)
    {
        type.Field("isTrigger", &Collider::isTrigger);
    }

    ~Collider() override;

    /// True for a trigger: its new overlaps with other colliders are reported as contacts.
    [[nodiscard]] bool IsTrigger() const { return isTrigger; }
    /// Makes the collider a trigger or a solid; the physics world sees it at its next step.
    void SetTrigger(bool trigger)
    {
        isTrigger = trigger;
        FieldsChanged();
    }

    /// The collider's solid in world space, from its entity's world position, rotation and lossy scale.
    [[nodiscard]] virtual Shape WorldShape() const = 0;

    bool isTrigger = false;

protected:
    /// A point of the entity's local space in world space (the entity's and its parents' placements applied).
    [[nodiscard]] glm::vec3 WorldPoint(glm::vec3 local) const;

    /// Tells the world that knows the collider to read it again at its next step.
    void FieldsChanged();

    void OnEnabled() final;
    void OnDisabled() final;

private:
    friend class PhysicsWorld;

    static constexpr std::uint32_t NoSlot = 0xffffffffu;

    PhysicsWorld* _world = nullptr; // the world that knows the collider, while it takes part
    std::uint32_t _slot = NoSlot;   // its place in that world
};

} // namespace platform
