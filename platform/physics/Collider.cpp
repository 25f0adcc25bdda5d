/*
 * Joins the running physics world and leaves it through `_world`, which is null while not joined,
 * so leaving twice is harmless.
 */
#include "platform/physics/Collider.h"

#include "platform/core/EngineCore.h"
#include "platform/core/SceneEntity.h"
#include "platform/physics/PhysicsWorld.h"

namespace platform {

Collider::~Collider()
{
    if (_world) _world->Leave(*this);
}

// Scales, rotates, then translates per level: unrotated x 1 with scale 2 and position 3 becomes 5,
// which the parent transforms next.
glm::vec3 Collider::WorldPoint(glm::vec3 local) const
{
    // Walking up the parents is much cheaper than building their matrices.
    for (const SceneEntity* entity = &Entity(); entity; entity = entity->Parent())
        local = entity->LocalPosition() + entity->LocalRotation() * (entity->LocalScale() * local);
    return local;
}

void Collider::FieldsChanged()
{
    // Without a world no mark is needed, as joining reads the shape and trigger flag anew.
    if (_world) _world->MarkDirty(_slot);
}

void Collider::OnEnabled()
{
    if (PhysicsWorld* physics = RunningFacility<PhysicsWorld>()) physics->Join(*this);
}

void Collider::OnDisabled()
{
    if (_world) _world->Leave(*this);
}

} // namespace platform
