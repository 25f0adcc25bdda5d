// Cost of one steady-state frame step as the scene grows, beside a bare loop of one virtual call per
// component over the same components, and the frame's heap allocations.

#include "AllocationCounter.h"
#include "SideBySide.h"

#include "platform/engine/Engine.h"
#include "platform/core/LifecycleComponent.h"
#include "platform/core/SceneEntity.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

/// Opens the every-frame moment to the baseline loop, which calls it the way the frame step does: virtually.
class FrameCallable : public platform::LifecycleComponent {
public:
    void OnFrame() override = 0;
};

/// A typical every-frame component: a little arithmetic on its entity's transform.
class Spinner final : public FrameCallable {
public:
    // Reads and writes back the local position, so a step covers a transform change for each
    // entity and not just the call.
    void OnFrame() override
    {
        glm::vec3 position = Entity().LocalPosition();
        position.y += 0.001f;
        Entity().SetLocalPosition(position);
    }
};

void FrameStep(benchmark::State& state)
{
    platform::Engine engine;
    platform::Scene& scene = engine.CreateScene("Bench");
    engine.FinishLoading(scene);
    std::vector<FrameCallable*> components;
    for (int i = 0; i < state.range(0); ++i) components.push_back(&engine.CreateEntity("Entity").AddComponent<Spinner>());
    for (int warm = 0; warm < 3; ++warm) engine.Step(1.0 / 90.0);

    // Called through a member pointer the optimiser cannot see into, so that the baseline makes a real
    // virtual call, as the frame step does, instead of inlining the one override this file holds.
    void (FrameCallable::*onFrame)() = &FrameCallable::OnFrame;
    benchmark::DoNotOptimize(onFrame);

    const std::size_t allocationsBefore = loto::bench::AllocationCount();
    loto::bench::SideBySide(
        state, static_cast<double>(state.range(0)),
        [&components, onFrame] {
            for (FrameCallable* component : components) (component->*onFrame)();
            benchmark::ClobberMemory();
        },
        [&engine] { engine.Step(1.0 / 90.0); });
    const std::size_t allocations = loto::bench::AllocationCount() - allocationsBefore;
    state.counters["allocs/frame"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
}

BENCHMARK(FrameStep)->Arg(100)->Arg(1000)->Arg(10000)->UseManualTime();

} // namespace

BENCHMARK_MAIN();
