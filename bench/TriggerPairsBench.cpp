#include "AllocationCounter.h"
#include "RandomPlacement.h"

#include "platform/physics/BroadPhase.h"
#include "platform/physics/ShapeQueries.h"

#include <benchmark/benchmark.h>

#include <glm/gtc/quaternion.hpp>

#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

namespace {

using platform::BroadPhase;
using platform::Shape;

// One shape per this many cubic metres whatever their number, so a larger scene is a larger space.
constexpr float VolumePerShape = 4.0f;
constexpr std::size_t TriggerCount = 20;

// Shape index pairs; the first is always a trigger.
using Pair = std::pair<std::uint32_t, std::uint32_t>;

struct Scene {
    // Triggers first, then the other shapes; a proxy's user data is its shape's index.
    std::vector<Shape> shapes;
    std::vector<std::uint32_t> proxies;
    std::vector<glm::vec3> velocities;
    BroadPhase broadPhase;
    std::vector<Pair> pairs;
    float half = 0.0f;
};

Scene MakeScene(std::size_t others)
{
    loto::bench::RandomPlacement random(99, others, VolumePerShape);
    Scene scene;
    scene.half = random.Half();
    const auto shape = [&](std::size_t i, float size) {
        const glm::vec3 center = random.Point();
        switch (i % 3) {
        case 0:
            return Shape::Box(center,
                size * glm::vec3(random.Uniform(0.2f, 1.0f), random.Uniform(0.2f, 1.0f), random.Uniform(0.2f, 1.0f)),
                glm::angleAxis(random.Uniform(0.0f, 6.3f), random.Direction()));
        case 1: return Shape::Sphere(center, size * random.Uniform(0.2f, 1.0f));
        default: {
            const glm::vec3 axis = random.Direction() * size * random.Uniform(0.2f, 1.0f);
            return Shape::Capsule(center - axis, center + axis, size * random.Uniform(0.1f, 0.5f));
        }
        }
    };
    // Triggers are zones around the things a trainee reaches for: larger than most props.
    for (std::size_t i = 0; i < TriggerCount; ++i) {
        scene.shapes.push_back(shape(i, 0.8f));
        scene.velocities.push_back(random.Direction() * 0.02f);
    }
    for (std::size_t i = 0; i < others; ++i) scene.shapes.push_back(shape(i, 0.4f));
    for (std::size_t i = 0; i < scene.shapes.size(); ++i) {
        scene.proxies.push_back(scene.broadPhase.CreateProxy(platform::WorldBounds(scene.shapes[i]), i));
    }
    scene.pairs.reserve(4096);
    return scene;
}

Shape Moved(Shape shape, glm::vec3 offset)
{
    shape.center += offset;
    shape.pointA += offset;
    shape.pointB += offset;
    return shape;
}

// Moves each trigger a little per step, turning back at the edge of the scene, as hands and held tools would.
void MoveTriggers(Scene& scene)
{
    for (std::size_t i = 0; i < TriggerCount; ++i) {
        Shape& trigger = scene.shapes[i];
        const glm::vec3 place = trigger.kind == Shape::Kind::Capsule ? trigger.pointA : trigger.center;
        glm::vec3& velocity = scene.velocities[i];
        for (int axis = 0; axis < 3; ++axis) {
            if (std::abs(place[axis]) > scene.half) velocity[axis] = -std::copysign(velocity[axis], place[axis]);
        }
        trigger = Moved(trigger, velocity);
        scene.broadPhase.MoveProxy(scene.proxies[i], platform::WorldBounds(trigger));
    }
}

// Runs the benchmark's iterations, each a step that moves the triggers and has `findPairs` collect the scene's
// trigger pairs afresh; reports the heap allocations and the pairs of one step.
template <typename FindPairs>
void StepTriggers(benchmark::State& state, FindPairs findPairs)
{
    Scene scene = MakeScene(static_cast<std::size_t>(state.range(0)));
    std::size_t pairs = 0;
    const std::size_t before = loto::bench::AllocationCount();
    for (auto _ : state) {
        MoveTriggers(scene);
        scene.pairs.clear();
        findPairs(scene);
        pairs += scene.pairs.size();
        benchmark::DoNotOptimize(scene.pairs.data());
    }
    const auto perStep = [](double total) { return benchmark::Counter(total, benchmark::Counter::kAvgIterations); };
    state.counters["allocs/step"] = perStep(static_cast<double>(loto::bench::AllocationCount() - before));
    state.counters["pairs/step"] = perStep(static_cast<double>(pairs));
}

void TriggerPairsThroughBroadPhase(benchmark::State& state)
{
    StepTriggers(state, [](Scene& scene) {
        for (std::uint32_t trigger = 0; trigger < TriggerCount; ++trigger) {
            const Shape& shape = scene.shapes[trigger];
            scene.broadPhase.QueryAabb(platform::WorldBounds(shape), [&](std::uint32_t proxy) {
                const auto other = static_cast<std::uint32_t>(scene.broadPhase.UserData(proxy));
                // A pair of two triggers is found from both sides; keep it once.
                if (other < TriggerCount && other <= trigger) return true;
                if (platform::Overlaps(shape, scene.shapes[other])) scene.pairs.emplace_back(trigger, other);
                return true;
            });
        }
    });
}

void TriggerPairsByTestingEveryShape(benchmark::State& state)
{
    StepTriggers(state, [](Scene& scene) {
        for (std::uint32_t trigger = 0; trigger < TriggerCount; ++trigger) {
            const Shape& shape = scene.shapes[trigger];
            for (auto other = static_cast<std::uint32_t>(trigger + 1); other < scene.shapes.size(); ++other) {
                if (platform::Overlaps(shape, scene.shapes[other])) scene.pairs.emplace_back(trigger, other);
            }
        }
    });
}

BENCHMARK(TriggerPairsThroughBroadPhase)->Arg(100)->Arg(1000)->Arg(10000);
BENCHMARK(TriggerPairsByTestingEveryShape)->Arg(100)->Arg(1000)->Arg(10000);

} // namespace

BENCHMARK_MAIN();
