// Cost of loading a scene file to live entities: JSON text to detached entities with their fields and
// references, then creation and enabling. Reports bytes of JSON per second and time per entity.

#include "Registration.h"

#include "platform/content/AssetStore.h"
#include "platform/content/ContentFiles.h"
#include "platform/content/JsonReader.h"
#include "platform/content/SceneLoader.h"
#include "platform/core/Engine.h"
#include "platform/core/LifecycleComponent.h"
#include "platform/core/Ref.h"
#include "platform/core/Scene.h"
#include "platform/core/TypeRegistry.h"

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <glm/glm.hpp>

#include <string>

namespace {

constexpr int Groups = 1000;
constexpr int ChildrenPerGroup = 9;
// Each group is one parent and its children: 1000 * (1 + 9) = 10000 entities.
constexpr int Entities = Groups * (1 + ChildrenPerGroup);

/// A component with a few authored fields of the usual kinds and a reference to another entity.
class BenchValve final : public platform::LifecycleComponent {
public:
    float pressure = 1.0f;
    int count = 0;
    bool armed = false;
    std::string label;
    glm::vec3 offset{0.0f};
    platform::Ref<platform::SceneEntity> target;

    template <typename T>
    static void Reflect(platform::TypeBuilder<T>& type)
    {
        type.Field("pressure", &BenchValve::pressure)
            .Field("count", &BenchValve::count)
            .Field("armed", &BenchValve::armed)
            .Field("label", &BenchValve::label)
            .Field("offset", &BenchValve::offset)
            .Field("target", &BenchValve::target);
    }
};

// Formats one entity as JSON; doubled braces come out as single ones. Index 100 gives position x 3
// and z -3 (100 % 97), pressure 2.5 (0.5 + 100 % 7) and target "#e99"; entity 0 targets itself.
// `children` is pasted in directly after the components array, so it must be empty or start with
// its own comma.
std::string Entity(int index, const std::string& children)
{
    return fmt::format(R"({{"id": "e{0}", "name": "Valve {0}", "position": [{1}, 0.5, -{1}], "rotation": [0, {2}, 0],
 "components": [
  {{"type": "BenchValve", "fields": {{"pressure": {3}, "count": {0}, "armed": true, "label": "valve {0}",
    "offset": [0.1, 0.2, 0.3], "target": "#e{4}"}}}},
  {{"type": "TextObject", "fields": {{"text": "Valve {0}", "fontSize": 24}}}}]{5}}})",
                       index, index % 97, index % 360, 0.5 + index % 7, index > 0 ? index - 1 : 0, children);
}

// A parent takes its index before its children, so group 2 is "e20" with children "e21" to "e29".
// As every target is the preceding index, a parent after the first refers to the last child of the
// group before it: "e20" points at "e19".
std::string GeneratedScene()
{
    std::string text = "{\"kind\": \"scene\", \"entities\": [\n";
    int index = 0;
    for (int group = 0; group < Groups; ++group) {
        const int parent = index++;
        std::string children = ",\n \"children\": [\n";
        for (int child = 0; child < ChildrenPerGroup; ++child)
            children += (child == 0 ? "" : ",\n") + Entity(index++, "");
        children += "]";
        text += (group == 0 ? "" : ",\n") + Entity(parent, children);
    }
    return text + "]}\n";
}

// Called after the timing loop, because the byte total needs the final iteration count; `bytes` is
// the size of one scene text.
void ReportRates(benchmark::State& state, std::size_t bytes)
{
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes) * state.iterations());
    state.counters["entities"] = Entities;
    // Seconds per entity, shown with an SI prefix ("12.8u" is 12.8 microseconds).
    state.counters["time/entity"] =
        benchmark::Counter(Entities, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void LoadSceneToLiveEntities(benchmark::State& state)
{
    loto::RegisterTypes();
    // The name must equal the "type" that Entity() writes into the JSON.
    platform::TypeRegistry::RegisterComponent<BenchValve>("BenchValve");
    const std::string text = GeneratedScene();
    platform::Engine engine;
    // The scene text is served from memory under the same path that the loop loads, which keeps
    // disk reads out of the timing.
    engine.SetAssets(std::make_unique<platform::AssetStore>(platform::ContentFiles::InMemory({{"Scenes/Bench", text}})));
    engine.SetPlaying(true);

    for (auto _ : state) {
        platform::Scene* scene = platform::SceneLoader::Load(engine, "Scenes/Bench");
        // Only the group parents are roots, so the expected number is 1000, not 10000.
        if (!scene || scene->Roots().size() != Groups) state.SkipWithError("the scene did not load whole");
        // Unloading is left out of the measured time, and it keeps scenes from piling up in the
        // engine over the iterations.
        state.PauseTiming();
        if (scene) engine.UnloadScene(*scene);
        state.ResumeTiming();
    }
    ReportRates(state, text.size());
}

// Times the JSON reader alone on the same generated text, as a baseline to set beside the full
// load.
void ParseSceneText(benchmark::State& state)
{
    const std::string text = GeneratedScene();
    for (auto _ : state) {
        auto parsed = platform::JsonReader::Parse(text, "Scenes/Bench.json");
        // Makes the parsed result count as used, so the compiler cannot drop the work that
        // produced it.
        benchmark::DoNotOptimize(parsed);
    }
    ReportRates(state, text.size());
}

} // namespace

BENCHMARK(LoadSceneToLiveEntities)->Unit(benchmark::kMillisecond);
BENCHMARK(ParseSceneText)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
