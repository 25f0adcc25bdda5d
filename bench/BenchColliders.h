#pragma once

#include "RandomPlacement.h"

#include "platform/core/SceneEntity.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/SphereCollider.h"

#include <glm/gtc/quaternion.hpp>

#include <cstddef>

namespace loto::bench {

/// Edge of the box triggers of the bench scenes, in metres.
constexpr float TriggerSize = 3.0f;

/// Places the entity at random in the cube and turns it, then gives it collider number `i`: a box trigger of
/// TriggerSize when `trigger`, else in turn a small box, sphere or capsule.
inline platform::Collider& AddBenchCollider(platform::SceneEntity& entity, RandomPlacement& random, std::size_t i,
                                            bool trigger)
{
    entity.SetLocalPosition(random.Point());
    entity.SetLocalRotation(glm::angleAxis(random.Uniform(0.0f, 6.3f), random.Direction()));
    entity.SetLayer(static_cast<int>(i % 4));
    if (trigger) {
        auto& box = entity.AddComponent<platform::BoxCollider>();
        box.size = glm::vec3(TriggerSize);
        box.SetTrigger(true);
        return box;
    }
    if (i % 3 == 0) {
        auto& box = entity.AddComponent<platform::BoxCollider>();
        box.size = {random.Uniform(0.2f, 1.0f), random.Uniform(0.2f, 1.0f), random.Uniform(0.2f, 1.0f)};
        return box;
    }
    if (i % 3 == 1) {
        auto& sphere = entity.AddComponent<platform::SphereCollider>();
        sphere.radius = random.Uniform(0.1f, 0.5f);
        return sphere;
    }
    auto& capsule = entity.AddComponent<platform::CapsuleCollider>();
    capsule.radius = random.Uniform(0.1f, 0.3f);
    capsule.height = random.Uniform(0.6f, 1.6f);
    return capsule;
}

} // namespace loto::bench
