// The physics world inside a running engine: the cost of one physics step as the scene grows (20 triggers, 1% of
// the colliders moving every step, no new contacts) and of one ray cast through the components, each with its heap
// allocations, against a loop that tests every collider.
//
// The moving step grows linearly with the colliders: each step compares every collider's placement count once
// something moved, and reads and queries again only the movers (1% of them), whose reinsertion into the tree
// costs about log n each. A step in which nothing moved costs the same with or without 1,000 static colliders; when
// only an entity without a collider moved, the comparison of every collider's count remains (about 1.6 ns each).

#include "AllocationCounter.h"
#include "BenchColliders.h"
#include "CastInTurn.h"
#include "RandomPlacement.h"

#include "platform/engine/Engine.h"
#include "platform/core/LifecycleComponent.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneEntity.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/ShapeQueries.h"

#include <benchmark/benchmark.h>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

namespace {

using platform::Collider;
using platform::SceneEntity;

using loto::bench::RayLength;
using loto::bench::Swing;
using loto::bench::TriggerCount;
using loto::bench::TriggerSize;
constexpr double FrameSeconds = 1.0 / 90.0;
// From 1,000 colliders up the rays stay inside the populated volume, so each size sees the same crowd along a ray
// and the difference in cost is the index's.
constexpr std::size_t RayCount = 1024;

/// Counts the contacts its entity receives.
class ContactCounter final : public platform::LifecycleComponent {
public:
    std::size_t* count = nullptr;

protected:
    void OnTriggerContact(Collider&) override { ++*count; }
};

using loto::bench::Ray;

/// A running engine with `count` colliders, the first TriggerCount of them triggers, in the space of `placedFor`
/// colliders (the first ones are placed alike whatever their number).
class Level {
public:
    explicit Level(std::size_t count, std::size_t placedFor = 0)
        : _random(1234, std::max(count, placedFor), loto::bench::VolumePerCollider)
    {
        platform::Scene& scene = _engine.CreateScene("Bench");
        _engine.FinishLoading(scene);
        for (std::size_t i = 0; i < count; ++i) {
            SceneEntity& entity = _engine.CreateEntity("Collider");
            const bool trigger = i < TriggerCount;
            colliders.push_back(&loto::bench::AddBenchCollider(entity, _random, i, trigger));
            if (trigger) entity.AddComponent<ContactCounter>().count = &contacts;
        }
        ChooseMovers(std::max<std::size_t>(10, count / 100));
        for (std::size_t i = 0; i < RayCount; ++i) rays.push_back(loto::bench::RandomRay(_random));
        // The first frames deliver the contacts of the triggers' initial overlaps.
        for (int warm = 0; warm < 3; ++warm) _engine.Step(FrameSeconds);
        contacts = 0;
    }

    platform::Engine& Engine() { return _engine; }

    /// Moves every moving collider one step along its path.
    void MoveMovers()
    {
        const float offset = loto::bench::SwingOffset(++_step, FrameSeconds);
        for (const Mover& mover : _movers) mover.entity->SetLocalPosition(mover.home + glm::vec3(offset, 0, 0));
    }

    std::vector<Collider*> colliders;
    std::vector<Ray> rays;
    std::size_t contacts = 0;

private:
    struct Mover {
        SceneEntity* entity;
        glm::vec3 home;
    };

    // Solid colliders whose swing never brings them near a trigger, so steps find no new contacts.
    void ChooseMovers(std::size_t wanted)
    {
        const float clearance = TriggerSize + 2.0f + Swing;
        for (std::size_t i = TriggerCount; i < colliders.size() && _movers.size() < wanted; ++i) {
            SceneEntity& entity = colliders[i]->Entity();
            bool clear = true;
            for (std::size_t t = 0; t < TriggerCount && clear; ++t)
                clear = glm::length(colliders[t]->Entity().LocalPosition()
                                    - entity.LocalPosition()) > clearance;
            if (clear) _movers.push_back({&entity, entity.LocalPosition()});
        }
    }

    platform::Engine _engine;
    loto::bench::RandomPlacement _random;
    std::vector<Mover> _movers;
    std::uint64_t _step = 0;
};

benchmark::Counter PerIteration(double total)
{
    return benchmark::Counter(total, benchmark::Counter::kAvgIterations);
}

void PhysicsStepWithoutNewContacts(benchmark::State& state)
{
    Level level(static_cast<std::size_t>(state.range(0)));
    platform::PhysicsWorld& physics = level.Engine().Physics();
    for (int warm = 0; warm < 4; ++warm) {
        level.MoveMovers();
        physics.Step();
    }
    const std::size_t before = loto::bench::AllocationCount();
    for (auto _ : state) {
        level.MoveMovers();
        physics.Step();
    }
    state.counters["allocs/step"] = PerIteration(static_cast<double>(loto::bench::AllocationCount() - before));
    state.counters["contacts/step"] = PerIteration(static_cast<double>(level.contacts));
    state.SetComplexityN(state.range(0));
}

// A step in which no collider moved: the 20 triggers among 1,000 static colliders, against the same triggers alone
// (static 0), so the difference is what colliders that never move cost a step.
// With head 1 an entity without a collider moves every step, as a tracked headset does, so the world compares
// every collider's placement count; with head 0 nothing at all moved and it compares none.
void PhysicsStepWhileStill(benchmark::State& state)
{
    constexpr std::size_t StaticCount = 1000;
    Level level(TriggerCount + static_cast<std::size_t>(state.range(0)), TriggerCount + StaticCount);
    SceneEntity& head = level.Engine().CreateEntity("Head");
    const bool headMoves = state.range(1) != 0;
    platform::PhysicsWorld& physics = level.Engine().Physics();
    float height = 0.0f;
    const auto step = [&] {
        if (headMoves) head.SetLocalPosition({0.0f, height += 0.001f, 0.0f});
        physics.Step();
    };
    for (int warm = 0; warm < 4; ++warm) step();
    const std::size_t before = loto::bench::AllocationCount();
    for (auto _ : state) step();
    state.counters["allocs/step"] = PerIteration(static_cast<double>(loto::bench::AllocationCount() - before));
}

void RaycastThroughPhysicsWorld(benchmark::State& state)
{
    Level level(static_cast<std::size_t>(state.range(0)));
    platform::PhysicsWorld& physics = level.Engine().Physics();
    loto::bench::CastInTurn(state, level.rays, [&physics](const Ray& ray) {
        platform::RaycastHit hit;
        const bool hits = physics.Raycast(ray.origin, ray.direction, RayLength, hit);
        benchmark::DoNotOptimize(hit);
        return hits;
    });
}

// What a component would do without the world: ask every collider for its world shape and test it.
void RaycastByTestingEveryCollider(benchmark::State& state)
{
    Level level(static_cast<std::size_t>(state.range(0)));
    loto::bench::CastInTurn(state, level.rays, [&level](const Ray& ray) {
        float nearest = RayLength;
        const Collider* found = nullptr;
        for (const Collider* collider : level.colliders) {
            if (const std::optional<float> distance = platform::Raycast(collider->WorldShape(), ray.origin,
                                                                        ray.direction, nearest)) {
                nearest = *distance;
                found = collider;
            }
        }
        benchmark::DoNotOptimize(found);
        benchmark::DoNotOptimize(nearest);
        return found != nullptr;
    });
}

BENCHMARK(PhysicsStepWithoutNewContacts)->Arg(100)->Arg(1000)->Arg(10000)->Complexity(benchmark::oN);
BENCHMARK(PhysicsStepWhileStill)->ArgNames({"static", "head"})->ArgsProduct({{0, 1000}, {0, 1}});
BENCHMARK(RaycastThroughPhysicsWorld)->Arg(100)->Arg(1000)->Arg(10000);
BENCHMARK(RaycastByTestingEveryCollider)->Arg(100)->Arg(1000)->Arg(10000);

} // namespace

BENCHMARK_MAIN();
