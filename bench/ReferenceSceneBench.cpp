// The reference scene of a headset application: 2,000 entities, 200 routines each waiting one frame, 64 ray casts
// a frame against 1,000 colliders of which 20 are triggers and 1% move, and 5,000 instanced copies of a mesh of two
// sub-meshes. Reports one frame step, that time as a share of a 90 Hz frame (11.1 ms) and its heap allocations;
// then, in the same scene, what the physics step, the casts and the routine phase cost on their own, and the
// copies' drawing in a scene of their own. The rest of the frame step is the frame loop itself.

#include "AllocationCounter.h"
#include "BenchColliders.h"
#include "RandomPlacement.h"

#include "InstancedMesh.h"
#include "Registration.h"

#include "platform/engine/Engine.h"
#include "platform/core/LifecycleComponent.h"
#include "platform/core/ResumableRoutine.h"
#include "platform/core/SceneEntity.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/rendering/Material.h"
#include "platform/rendering/Mesh.h"
#include "platform/rendering/MeshFilter.h"
#include "platform/rendering/MeshRenderer.h"

#include <benchmark/benchmark.h>

#include <glm/gtc/quaternion.hpp>

#include <cstddef>
#include <ctime>
#include <vector>

namespace {

using platform::SceneEntity;

constexpr double FrameSeconds = 1.0 / 90.0;
constexpr std::size_t EntityCount = 2000;
constexpr std::size_t RoutineCount = 200;
constexpr std::size_t ColliderCount = 1000;
using loto::bench::TriggerCount;
constexpr std::size_t MoverCount = ColliderCount / 100;
constexpr std::size_t CastsPerFrame = 64;
constexpr std::size_t CopyCount = 5000;

/// Keeps one routine that waits one frame, again and again.
class FrameWaiter final : public platform::LifecycleComponent {
protected:
    void OnFirstFrame() override { StartRoutine(WaitEveryFrame()); }

private:
    platform::ResumableRoutine WaitEveryFrame()
    {
        for (;;) co_await platform::WaitFrame{};
    }
};

/// Swings its entity along x about where it started.
class Swinger final : public platform::LifecycleComponent {
public:
    void Swing()
    {
        if (_steps++ == 0) _home = Entity().LocalPosition();
        Entity().SetLocalPosition(_home + glm::vec3(loto::bench::SwingOffset(_steps, FrameSeconds), 0.0f, 0.0f));
    }

protected:
    void OnFrame() override { Swing(); }

private:
    glm::vec3 _home{0.0f};
    std::size_t _steps = 0;
};

/// Casts the next CastsPerFrame of its rays every frame, as aiming components do.
class Raycaster final : public platform::LifecycleComponent {
public:
    std::vector<loto::bench::Ray> rays;
    std::size_t hits = 0;

    void Cast()
    {
        platform::PhysicsWorld& physics = platform::Engine::Running()->Physics();
        for (std::size_t i = 0; i < CastsPerFrame; ++i) {
            const loto::bench::Ray& ray = rays[_next];
            _next = _next + 1 == rays.size() ? 0 : _next + 1;
            platform::RaycastHit hit;
            if (physics.Raycast(ray.origin, ray.direction, loto::bench::RayLength, hit)) ++hits;
        }
    }

protected:
    void OnFrame() override { Cast(); }

private:
    std::size_t _next = 0;
};

/// The mesh and materials of the instanced copies, and the entity that draws them.
class Copies {
public:
    Copies()
    {
        _mesh.subMeshCount = 2;
        _bark.enableInstancing = true;
        _leaves.enableInstancing = true;
    }

    void AddTo(platform::Engine& engine)
    {
        SceneEntity& trees = engine.CreateEntity("Trees");
        trees.AddComponent<platform::MeshFilter>().sharedMesh = &_mesh;
        trees.AddComponent<platform::MeshRenderer>().SetSharedMaterials({&_bark, &_leaves});
        auto& instanced = trees.AddComponent<InstancedMesh>();
        for (std::size_t i = 0; i < CopyCount; ++i) {
            instanced.Translations.push_back({static_cast<float>(i % 100), 0.0f, static_cast<float>(i / 100)});
            instanced.Rotations.push_back(glm::angleAxis(0.01f * static_cast<float>(i), glm::vec3(0.0f, 1.0f, 0.0f)));
        }
    }

private:
    platform::Mesh _mesh;
    platform::Material _bark;
    platform::Material _leaves;
};

/// The running reference scene, past its first frames.
class ReferenceScene {
public:
    ReferenceScene() : _random(4321, ColliderCount, loto::bench::VolumePerCollider)
    {
        loto::RegisterTypes();
        platform::Scene& scene = _engine.CreateScene("Reference");
        _engine.FinishLoading(scene);
        std::size_t entities = 0;
        const auto create = [&](const char* name) -> SceneEntity& {
            ++entities;
            return _engine.CreateEntity(name);
        };
        for (std::size_t i = 0; i < ColliderCount; ++i) {
            SceneEntity& entity = create("Collider");
            loto::bench::AddBenchCollider(entity, _random, i, i < TriggerCount);
            if (i >= TriggerCount && i % (ColliderCount / MoverCount) == 0)
                swingers.push_back(&entity.AddComponent<Swinger>());
        }
        for (std::size_t i = 0; i < RoutineCount; ++i) create("Waiter").AddComponent<FrameWaiter>();
        caster = &create("Aim").AddComponent<Raycaster>();
        for (std::size_t i = 0; i < 1024; ++i) caster->rays.push_back(loto::bench::RandomRay(_random));
        _copies.AddTo(_engine);
        ++entities;
        while (entities < EntityCount) create("Prop");
        // The first frames start the routines and the copies and deliver the triggers' first contacts.
        for (int warm = 0; warm < 4; ++warm) _engine.Step(FrameSeconds);
    }

    platform::Engine& Engine() { return _engine; }

    std::vector<Swinger*> swingers;
    Raycaster* caster = nullptr;

private:
    platform::Engine _engine;
    loto::bench::RandomPlacement _random;
    Copies _copies;
};

/// Runs `part` once per iteration and reports its heap allocations and its share of a 90 Hz frame.
template <typename Part>
void Measure(benchmark::State& state, Part part)
{
    for (int warm = 0; warm < 4; ++warm) part();
    const std::size_t before = loto::bench::AllocationCount();
    // Processor time, as the CPU column: on a shared machine the wall clock also counts the waits for a core.
    const std::clock_t start = std::clock();
    for (auto _ : state) part();
    const double seconds = static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
    const auto iterations = static_cast<double>(state.iterations());
    state.counters["allocs/frame"] = static_cast<double>(loto::bench::AllocationCount() - before) / iterations;
    state.counters["%frame"] = 100.0 * seconds / iterations / FrameSeconds;
}

void ReferenceSceneFrame(benchmark::State& state)
{
    ReferenceScene scene;
    Measure(state, [&] { scene.Engine().Step(FrameSeconds); });
}

void ReferenceScenePhysicsStep(benchmark::State& state)
{
    ReferenceScene scene;
    platform::PhysicsWorld& physics = scene.Engine().Physics();
    Measure(state, [&] {
        for (Swinger* swinger : scene.swingers) swinger->Swing();
        physics.Step();
    });
}

void ReferenceSceneCasts(benchmark::State& state)
{
    ReferenceScene scene;
    Measure(state, [&] { scene.caster->Cast(); });
}

void ReferenceSceneRoutines(benchmark::State& state)
{
    ReferenceScene scene;
    platform::RoutineScheduler& routines = scene.Engine().Routines();
    std::uint64_t frame = scene.Engine().FrameCount();
    Measure(state, [&] {
        ++frame;
        routines.SetNow(frame, 0.0);
        routines.ResumeDue(frame, 0.0);
    });
}

// The copies alone: their draws and the little frame step around them.
void ReferenceSceneDrawing(benchmark::State& state)
{
    loto::RegisterTypes();
    platform::Engine engine;
    platform::Scene& scene = engine.CreateScene("Copies");
    engine.FinishLoading(scene);
    Copies copies;
    copies.AddTo(engine);
    Measure(state, [&] { engine.Step(FrameSeconds); });
}

BENCHMARK(ReferenceSceneFrame);
BENCHMARK(ReferenceScenePhysicsStep);
BENCHMARK(ReferenceSceneCasts);
BENCHMARK(ReferenceSceneRoutines);
BENCHMARK(ReferenceSceneDrawing);

} // namespace

BENCHMARK_MAIN();
