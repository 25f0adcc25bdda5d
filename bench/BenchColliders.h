#pragma once

#include "RandomPlacement.h"

#include "platform/core/SceneEntity.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/SphereCollider.h"

#include <glm/gtc/quaternion.hpp>

#include <cmath>
#include <cstddef>
#include <cstdint>

namespace loto::bench {

// One collider per this many cubic metres whatever their number: a larger scene is a larger level, not a more
// crowded one.
constexpr float VolumePerCollider = 8.0f;
/// How many of a bench scene's colliders are triggers, the first ones.
constexpr std::size_t TriggerCount = 20;
/// Edge of the box triggers of the bench scenes, in metres.
constexpr float TriggerSize = 3.0f;
// Moving colliders go back and forth along x at walking pace, so each leaves its stored bounds every few steps.
constexpr float MoverSpeed = 1.5f;
constexpr float Swing = 0.5f;
// Rays start within RayStartReach of the centre and reach RayLength, so they cross the crowd.
constexpr float RayStartReach = 2.0f;
constexpr float RayLength = 8.0f;

struct Ray {
    glm::vec3 origin;
    glm::vec3 direction;
};

/// How far along x a moving collider is from where it started after `steps` frame steps of `frameSeconds`.
inline float SwingOffset(std::uint64_t steps, double frameSeconds)
{
    const float travelled =
        std::fmod(static_cast<float>(steps) * MoverSpeed * static_cast<float>(frameSeconds), 2.0f * Swing);
    return travelled < Swing ? travelled : 2.0f * Swing - travelled;
}

/// A ray from a random point within RayStartReach of the centre along a random direction.
inline Ray RandomRay(RandomPlacement& random)
{
    const glm::vec3 start(random.Uniform(-RayStartReach, RayStartReach), random.Uniform(-RayStartReach, RayStartReach),
                          random.Uniform(-RayStartReach, RayStartReach));
    return {start, random.Direction()};
}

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
