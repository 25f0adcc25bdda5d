// Cost of one frame step of a scene holding one instanced mesh, as its placements grow, and its heap allocations.

#include "AllocationCounter.h"

#include "InstancedMesh.h"
#include "Registration.h"

#include "platform/engine/Engine.h"
#include "platform/core/SceneEntity.h"
#include "platform/rendering/Material.h"
#include "platform/rendering/Mesh.h"
#include "platform/rendering/MeshFilter.h"
#include "platform/rendering/MeshRenderer.h"

#include <benchmark/benchmark.h>

namespace {

void InstancedDraw(benchmark::State& state)
{
    loto::RegisterTypes();
    // Mesh and materials are declared before the engine, so they are destroyed after it and
    // outlive the components given their addresses.
    platform::Mesh mesh;
    mesh.subMeshCount = 2;
    platform::Material bark;
    bark.enableInstancing = true;
    platform::Material leaves;
    leaves.enableInstancing = true;

    platform::Engine engine;
    platform::Scene& scene = engine.CreateScene("Bench");
    engine.FinishLoading(scene);

    platform::SceneEntity& trees = engine.CreateEntity("Trees");
    trees.AddComponent<platform::MeshFilter>().sharedMesh = &mesh;
    trees.AddComponent<platform::MeshRenderer>().SetSharedMaterials({&bark, &leaves});
    auto& instanced = trees.AddComponent<InstancedMesh>();
    const auto copies = static_cast<int>(state.range(0));
    for (int i = 0; i < copies; ++i) {
        // Rows of 100 along x, one unit apart: copy 250 lands at (50, 0, 2). Each pass adds one
        // translation and one rotation, keeping both lists the same length.
        instanced.Translations.push_back({static_cast<float>(i % 100), 0.0f, static_cast<float>(i / 100)});
        instanced.Rotations.push_back(glm::angleAxis(0.01f * static_cast<float>(i), glm::vec3(0.0f, 1.0f, 0.0f)));
    }
    // Uncounted steps, so that what the first frames allocate stays out of allocs/frame.
    for (int warm = 0; warm < 3; ++warm) engine.Step(1.0 / 90.0);

    const std::size_t allocationsBefore = loto::bench::AllocationCount();
    for (auto _ : state) engine.Step(1.0 / 90.0);
    const std::size_t allocations = loto::bench::AllocationCount() - allocationsBefore;

    state.counters["copies"] = static_cast<double>(copies);
    // Divided as doubles, so one allocation in 100 frames shows as 0.01, not 0.
    state.counters["allocs/frame"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
    // The inverted rate is seconds per copy: 1000 copies in a 50 microsecond step give 50
    // nanoseconds.
    state.counters["ns/copy"] = benchmark::Counter(static_cast<double>(copies),
                                                   benchmark::Counter::kIsIterationInvariantRate |
                                                       benchmark::Counter::kInvert);
    // Gives the linear fit requested at registration its N; without it there is no size to set the
    // times against.
    state.SetComplexityN(copies);
}

BENCHMARK(InstancedDraw)->Arg(1000)->Arg(10000)->Complexity(benchmark::oN);

} // namespace

BENCHMARK_MAIN();
