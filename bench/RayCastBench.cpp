/*
 * Times the search for the nearest shape along a ray in two ways: through the broad phase's ray
 * query, and by testing every shape in turn. MakeScene builds the shapes, their proxies and a
 * fixed set of rays from one seed, so both benchmarks face the same scene at the same size. Each
 * iteration casts one ray and notes whether it hit. The replaced operator new counts allocations
 * in a process-wide counter, and ReportPerCast turns its growth and the hits into averages per
 * cast.
 */
#include "platform/physics/BroadPhase.h"
#include "platform/physics/ShapeQueries.h"

#include <benchmark/benchmark.h>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <new>
#include <optional>
#include <random>
#include <vector>

namespace {

// Counts every heap allocation in the process so each benchmark can report how many one cast makes.
std::atomic<std::size_t> allocations{0};

} // namespace

// Kept out of line: inlined into a caller, the malloc() and free() would look mismatched with new and delete.
[[gnu::noinline]] void* operator new(std::size_t size)
{
    // Relaxed order is enough: the counter is only a total and no other data is published through
    // it.
    allocations.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which would be taken for failure here, while operator new must
    // return a valid pointer for size zero.
    if (void* block = std::malloc(size == 0 ? 1 : size)) return block;
    throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* block) noexcept { std::free(block); }
[[gnu::noinline]] void operator delete(void* block, std::size_t) noexcept { std::free(block); }

namespace {

using platform::BroadPhase;
using platform::Shape;

// Colliders are spread at one per this many cubic metres whatever their number, so a larger scene is a
// larger space, as in a bigger level, not a more crowded one.
constexpr float VolumePerCollider = 4.0f;
constexpr std::size_t RayCount = 1024;

// The direction is of unit length, so a cast's result is a distance in world units.
struct Ray {
    glm::vec3 origin;
    glm::vec3 direction;
};

// A proxy's user data is an index into shapes, so the vector must keep its order once the proxies
// exist.
struct Scene {
    std::vector<Shape> shapes;
    BroadPhase broadPhase;
    std::vector<Ray> rays;
};

Scene MakeScene(std::size_t count)
{
    std::mt19937 engine(1234);
    const auto uniform = [&](float low, float high) { return std::uniform_real_distribution<float>(low, high)(engine); };
    // Half the edge of the cube that holds the scene: 1,000 colliders need 4,000 cubic metres, an
    // edge of about 15.9 and a half of about 7.9.
    const float half = 0.5f * std::cbrt(VolumePerCollider * static_cast<float>(count));
    const auto point = [&] { return glm::vec3(uniform(-half, half), uniform(-half, half), uniform(-half, half)); };
    // Draws points in a cube and keeps those inside the unit ball, since scaling the corner points
    // too would favour diagonal directions. For example, (0.3, 0, 0.4) has length 0.5 and gives
    // (0.6, 0, 0.8), while (0.9, 0.9, 0) is drawn again. The lower bound avoids dividing by a
    // length near zero.
    const auto direction = [&] {
        for (;;) {
            const glm::vec3 v(uniform(-1, 1), uniform(-1, 1), uniform(-1, 1));
            const float length = glm::length(v);
            if (length > 0.1f && length <= 1.0f) return v / length;
        }
    };

    Scene scene;
    for (std::size_t i = 0; i < count; ++i) {
        const glm::vec3 center = point();
        switch (i % 3) {
        case 0:
            scene.shapes.push_back(Shape::Box(center, {uniform(0.05f, 0.5f), uniform(0.05f, 0.5f), uniform(0.05f, 0.5f)},
                glm::angleAxis(uniform(0.0f, 6.3f), direction())));
            break;
        case 1: scene.shapes.push_back(Shape::Sphere(center, uniform(0.05f, 0.4f))); break;
        default: {
            // Half of the capsule's segment, so center stays its midpoint and the segment is 0.1
            // to 0.8 long.
            const glm::vec3 axis = direction() * uniform(0.05f, 0.4f);
            scene.shapes.push_back(Shape::Capsule(center - axis, center + axis, uniform(0.03f, 0.2f)));
        }
        }
        scene.broadPhase.CreateProxy(platform::WorldBounds(scene.shapes.back()), i);
    }
    for (std::size_t i = 0; i < RayCount; ++i) scene.rays.push_back({point(), direction()});
    return scene;
}

void ReportPerCast(benchmark::State& state, std::size_t allocated, std::size_t hits)
{
    // kAvgIterations divides by the iteration count, which equals the number of casts; 250 hits in
    // 1,000 casts give 25 percent.
    state.counters["allocs/cast"] = benchmark::Counter(static_cast<double>(allocated), benchmark::Counter::kAvgIterations);
    state.counters["hit%"] = benchmark::Counter(100.0 * static_cast<double>(hits), benchmark::Counter::kAvgIterations);
}

void NearestHitThroughBroadPhase(benchmark::State& state)
{
    const Scene scene = MakeScene(static_cast<std::size_t>(state.range(0)));
    std::size_t next = 0;
    std::size_t hits = 0;
    // Read after MakeScene, so building the scene does not count towards the casts.
    const std::size_t before = allocations.load();
    for (auto _ : state) {
        const Ray& ray = scene.rays[next++ % RayCount];
        std::optional<float> nearest;
        std::uint64_t nearestShape = 0;
        // The callback's return value is the distance limit from then on: unchanged after a miss,
        // shortened to the hit after a hit. That is why nearest can be overwritten without a
        // comparison.
        scene.broadPhase.QueryRay(ray.origin, ray.direction, std::numeric_limits<float>::infinity(),
            [&](std::uint32_t proxy, float maxDistance) {
                const std::uint64_t index = scene.broadPhase.UserData(proxy);
                const std::optional<float> hit = platform::RayCast(scene.shapes[index], ray.origin, ray.direction, maxDistance);
                if (!hit) return maxDistance;
                nearest = hit;
                nearestShape = index;
                return *hit;
            });
        hits += nearest ? 1 : 0;
        // Keeps the compiler from dropping the search whose results are otherwise hardly used.
        benchmark::DoNotOptimize(nearest);
        benchmark::DoNotOptimize(nearestShape);
    }
    ReportPerCast(state, allocations.load() - before, hits);
}

void NearestHitByTestingEveryShape(benchmark::State& state)
{
    const Scene scene = MakeScene(static_cast<std::size_t>(state.range(0)));
    std::size_t next = 0;
    std::size_t hits = 0;
    const std::size_t before = allocations.load();
    for (auto _ : state) {
        const Ray& ray = scene.rays[next++ % RayCount];
        float maxDistance = std::numeric_limits<float>::infinity();
        std::optional<std::size_t> nearestShape;
        for (std::size_t i = 0; i < scene.shapes.size(); ++i) {
            if (const auto hit = platform::RayCast(scene.shapes[i], ray.origin, ray.direction, maxDistance)) {
                // Each hit lowers the limit for the shapes that follow: after a hit at 5 and one
                // at 3, a shape at 4 is out of range.
                maxDistance = *hit;
                nearestShape = i;
            }
        }
        hits += nearestShape ? 1 : 0;
        benchmark::DoNotOptimize(maxDistance);
        benchmark::DoNotOptimize(nearestShape);
    }
    ReportPerCast(state, allocations.load() - before, hits);
}

BENCHMARK(NearestHitThroughBroadPhase)->Arg(100)->Arg(1000)->Arg(10000);
BENCHMARK(NearestHitByTestingEveryShape)->Arg(100)->Arg(1000)->Arg(10000);

} // namespace

BENCHMARK_MAIN();
