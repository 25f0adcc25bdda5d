// Cost of loading a scene file to live entities: JSON text to detached entities with their fields and
// references, then creation and enabling. Reports bytes of JSON per second and time per entity, beside
// the baseline of the JSON library's own parse of the same bytes into its own tree. The large scene
// (about 50 MB, 1.1 million entities) shows that loading stays bounded in time and memory.

#include "Registration.h"

#include "platform/content/AssetStore.h"
#include "platform/content/ContentFiles.h"
#include "platform/content/FieldCodec.h"
#include "platform/content/JsonReader.h"
#include "platform/content/SceneLoader.h"
#include "platform/engine/Engine.h"
#include "platform/core/LifecycleComponent.h"
#include "platform/core/Ref.h"
#include "platform/core/Scene.h"
#include "platform/core/TypeRegistry.h"

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include <sys/resource.h>

#include <string>

namespace {

constexpr int ChildrenPerGroup = 9;
// The usual scene (10,000 entities, 3.3 MB) and the large one (1.1 million entities, about 50 MB).
constexpr int Groups = 1000;
constexpr int LargeGroups = 110'000;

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

// An entity of the large scene: a name and a place only, so that 1.1 million of them make about 50 MB.
std::string PlainEntity(int index, const std::string& children)
{
    return fmt::format(R"({{"name": "P{0}", "position": [{1}, 0, 1.5]{2}}})", index, index % 97, children);
}

std::string GeneratedScene(int groups, std::string (*entity)(int, const std::string&))
{
    std::string text = "{\"kind\": \"scene\", \"entities\": [\n";
    int index = 0;
    for (int group = 0; group < groups; ++group) {
        const int parent = index++;
        std::string children = ",\n \"children\": [\n";
        for (int child = 0; child < ChildrenPerGroup; ++child)
            children += (child == 0 ? "" : ",\n") + entity(index++, "");
        children += "]";
        text += (group == 0 ? "" : ",\n") + entity(parent, children);
    }
    return text + "]}\n";
}

const std::string& SceneText(int groups)
{
    static const std::string usual = GeneratedScene(Groups, Entity);
    if (groups == Groups) return usual;
    static const std::string large = GeneratedScene(LargeGroups, PlainEntity);
    return large;
}

void ReportRates(benchmark::State& state, std::size_t bytes, int groups)
{
    const int entities = groups * (1 + ChildrenPerGroup);
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes) * state.iterations());
    state.counters["entities"] = entities;
    state.counters["MB"] = static_cast<double>(bytes) / 1e6;
    // Seconds per entity, shown with an SI prefix ("12.8u" is 12.8 microseconds).
    state.counters["time/entity"] =
        benchmark::Counter(entities, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// The resident memory's high-water mark of the process so far, in MB (Linux reports it in kB).
double PeakResidentMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void LoadSceneToLiveEntities(benchmark::State& state)
{
    loto::RegisterTypes();
    platform::TypeRegistry::RegisterComponent<BenchValve>("BenchValve");
    const int groups = static_cast<int>(state.range(0));
    const std::string& text = SceneText(groups);
    platform::Engine engine;
    engine.SetAssets(std::make_unique<platform::AssetStore>(platform::ContentFiles::InMemory({{"Scenes/Bench", text}})));
    engine.SetPlaying(true);

    for (auto _ : state) {
        platform::Scene* scene = platform::SceneLoader::Load(engine, "Scenes/Bench");
        if (!scene || scene->Roots().size() != static_cast<std::size_t>(groups))
            state.SkipWithError("the scene did not load whole");
        state.PauseTiming();
        if (scene) engine.UnloadScene(*scene);
        state.ResumeTiming();
    }
    ReportRates(state, text.size(), groups);
    state.counters["peakRSS_MB"] = PeakResidentMegabytes();
}

void ParseSceneText(benchmark::State& state)
{
    const std::string& text = SceneText(Groups);
    for (auto _ : state) {
        auto parsed = platform::JsonReader::Parse(text, "Scenes/Bench.json");
        benchmark::DoNotOptimize(parsed);
    }
    ReportRates(state, text.size(), Groups);
}

// The baseline: the JSON library's parse of the same bytes into its own tree.
void LibraryParseSceneText(benchmark::State& state)
{
    const std::string& text = SceneText(Groups);
    for (auto _ : state) {
        nlohmann::json parsed = nlohmann::json::parse(text);
        benchmark::DoNotOptimize(parsed);
    }
    ReportRates(state, text.size(), Groups);
}

} // namespace

BENCHMARK(LibraryParseSceneText)->Unit(benchmark::kMillisecond);
BENCHMARK(LoadSceneToLiveEntities)->Arg(Groups)->Unit(benchmark::kMillisecond);
BENCHMARK(ParseSceneText)->Unit(benchmark::kMillisecond);
// Last, so that the peak memory it reports is its own.
BENCHMARK(LoadSceneToLiveEntities)->Arg(LargeGroups)->Unit(benchmark::kMillisecond)->Iterations(1);

BENCHMARK_MAIN();
