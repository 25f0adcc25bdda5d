#include "platform/physics/BroadPhase.h"
#include "platform/physics/ShapeQueries.h"

#include <benchmark/benchmark.h>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <new>
#include <random>
#include <utility>
#include <vector>

namespace {

// Counts every heap allocation in the process so each benchmark can report how many one step makes.
std::atomic<std::size_t> allocations{0};

} // namespace

// Kept out of line: inlined into a caller, the malloc() and free() would look mismatched with new and delete.
[[gnu::noinline]] void* operator new(std::size_t size)
{
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* block = std::malloc(size == 0 ? 1 : size)) return block;
    throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* block) noexcept { std::free(block); }
[[gnu::noinline]] void operator delete(void* block, std::size_t) noexcept { std::free(block); }

namespace {

using platform::BroadPhase;
using platform::Shape;

// Shapes are spread at one per this many cubic metres whatever their number, so a larger scene is a larger space.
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
    std::mt19937 engine(99);
    const auto uniform = [&](float low, float high) { return std::uniform_real_distribution<float>(low, high)(engine); };
    Scene scene;
    scene.half = 0.5f * std::cbrt(VolumePerShape * static_cast<float>(others));
    const float half = scene.half;
    const auto point = [&] { return glm::vec3(uniform(-half, half), uniform(-half, half), uniform(-half, half)); };
    const auto direction = [&] {
        for (;;) {
            const glm::vec3 v(uniform(-1, 1), uniform(-1, 1), uniform(-1, 1));
            const float length = glm::length(v);
            if (length > 0.1f && length <= 1.0f) return v / length;
        }
    };
    const auto shape = [&](std::size_t i, float size) {
        const glm::vec3 center = point();
        switch (i % 3) {
        case 0:
            return Shape::Box(center, size * glm::vec3(uniform(0.2f, 1.0f), uniform(0.2f, 1.0f), uniform(0.2f, 1.0f)),
                glm::angleAxis(uniform(0.0f, 6.3f), direction()));
        case 1: return Shape::Sphere(center, size * uniform(0.2f, 1.0f));
        default: {
            const glm::vec3 axis = direction() * size * uniform(0.2f, 1.0f);
            return Shape::Capsule(center - axis, center + axis, size * uniform(0.1f, 0.5f));
        }
        }
    };
    // Triggers are zones around the things a trainee reaches for: larger than most props.
    for (std::size_t i = 0; i < TriggerCount; ++i) {
        scene.shapes.push_back(shape(i, 0.8f));
        scene.velocities.push_back(direction() * 0.02f);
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

void ReportPerStep(benchmark::State& state, std::size_t allocated, std::size_t pairs)
{
    state.counters["allocs/step"] = benchmark::Counter(static_cast<double>(allocated), benchmark::Counter::kAvgIterations);
    state.counters["pairs/step"] = benchmark::Counter(static_cast<double>(pairs), benchmark::Counter::kAvgIterations);
}

void TriggerPairsThroughBroadPhase(benchmark::State& state)
{
    Scene scene = MakeScene(static_cast<std::size_t>(state.range(0)));
    std::size_t pairs = 0;
    const std::size_t before = allocations.load();
    for (auto _ : state) {
        MoveTriggers(scene);
        scene.pairs.clear();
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
        pairs += scene.pairs.size();
        benchmark::DoNotOptimize(scene.pairs.data());
    }
    ReportPerStep(state, allocations.load() - before, pairs);
}

void TriggerPairsByTestingEveryShape(benchmark::State& state)
{
    Scene scene = MakeScene(static_cast<std::size_t>(state.range(0)));
    std::size_t pairs = 0;
    const std::size_t before = allocations.load();
    for (auto _ : state) {
        MoveTriggers(scene);
        scene.pairs.clear();
        for (std::uint32_t trigger = 0; trigger < TriggerCount; ++trigger) {
            const Shape& shape = scene.shapes[trigger];
            for (auto other = static_cast<std::uint32_t>(trigger + 1); other < scene.shapes.size(); ++other) {
                if (platform::Overlaps(shape, scene.shapes[other])) scene.pairs.emplace_back(trigger, other);
            }
        }
        pairs += scene.pairs.size();
        benchmark::DoNotOptimize(scene.pairs.data());
    }
    ReportPerStep(state, allocations.load() - before, pairs);
}

BENCHMARK(TriggerPairsThroughBroadPhase)->Arg(100)->Arg(1000)->Arg(10000);
BENCHMARK(TriggerPairsByTestingEveryShape)->Arg(100)->Arg(1000)->Arg(10000);

} // namespace

BENCHMARK_MAIN();
