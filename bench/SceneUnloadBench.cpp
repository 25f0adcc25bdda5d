// Cost of unloading a scene of N root entities, beside unloading one of N / 2: a linear teardown keeps
// the ratio near 2.

#include "SideBySide.h"

#include "platform/engine/Engine.h"
#include "platform/core/LifecycleComponent.h"
#include "platform/core/SceneEntity.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

platform::Scene& LoadedScene(platform::Engine& engine, std::int64_t roots)
{
    platform::Scene& scene = engine.CreateScene("Bench");
    for (std::int64_t i = 0; i < roots; ++i) {
        auto entity = std::make_unique<platform::SceneEntity>("Entity");
        entity->AddComponent<platform::LifecycleComponent>();
        scene.AddRoot(std::move(entity));
    }
    engine.FinishLoading(scene);
    return scene;
}

void UnloadScene(benchmark::State& state)
{
    const std::int64_t roots = state.range(0);
    platform::Engine engine;
    platform::Scene* half = nullptr;
    platform::Scene* whole = nullptr;
    // Baseline: the half-size scene; measured: the full one (whole-scene ns, not per entity).
    loto::bench::SideBySide(
        state, 1.0,
        [&] {
            half = &LoadedScene(engine, roots / 2);
            whole = &LoadedScene(engine, roots);
        },
        [&] { engine.UnloadScene(*half); }, [&] { engine.UnloadScene(*whole); });
}

BENCHMARK(UnloadScene)->Arg(200000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

BENCHMARK_MAIN();
