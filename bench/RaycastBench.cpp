/*
 * Compares a nearest-hit search through the broad phase with one that tests every shape, over
 * scenes of 100 to 10,000 shapes. MakeScene draws shapes and rays from one RandomPlacement and
 * registers each shape's bounds under its index. Both benchmarks then hand CastInTurn the rays and
 * a function that casts one ray and returns whether it hit, so they differ only in the search
 * itself.
 */
#include "CastInTurn.h"
#include "RandomPlacement.h"

#include "platform/physics/BroadPhase.h"
#include "platform/physics/ShapeQueries.h"

#include <benchmark/benchmark.h>

#include <glm/gtc/quaternion.hpp>

#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

namespace {

using platform::BroadPhase;
using platform::Shape;

// One collider per this many cubic metres whatever their number, as in a bigger level, not a more crowded one.
constexpr float VolumePerCollider = 4.0f;
constexpr std::size_t RayCount = 1024;

struct Ray {
    glm::vec3 origin;
    glm::vec3 direction;
};

struct Scene {
    std::vector<Shape> shapes;
    BroadPhase broadPhase;
    std::vector<Ray> rays;
};

Scene MakeScene(std::size_t count)
{
    // The fixed seed gives both benchmarks the same scene for the same count. Adding, removing or
    // reordering a draw below changes everything drawn after it, the rays included.
    loto::bench::RandomPlacement random(1234, count, VolumePerCollider);
    Scene scene;
    for (std::size_t i = 0; i < count; ++i) {
        const glm::vec3 center = random.Point();
        // The kinds alternate, so every size has nearly the same mix: 100 shapes are 34 boxes, 33
        // spheres and 33 capsules.
        switch (i % 3) {
        case 0:
            scene.shapes.push_back(Shape::Box(center,
                {random.Uniform(0.05f, 0.5f), random.Uniform(0.05f, 0.5f), random.Uniform(0.05f, 0.5f)},
                glm::angleAxis(random.Uniform(0.0f, 6.3f), random.Direction())));
            break;
        case 1: scene.shapes.push_back(Shape::Sphere(center, random.Uniform(0.05f, 0.4f))); break;
        default: {
            const glm::vec3 axis = random.Direction() * random.Uniform(0.05f, 0.4f);
            scene.shapes.push_back(Shape::Capsule(center - axis, center + axis, random.Uniform(0.03f, 0.2f)));
        }
        }
        // The index travels as user data, which is how the ray query's callback gets from a proxy
        // back to its shape.
        scene.broadPhase.CreateProxy(platform::WorldBounds(scene.shapes.back()), i);
    }
    for (std::size_t i = 0; i < RayCount; ++i) scene.rays.push_back({random.Point(), random.Direction()});
    return scene;
}

void NearestHitThroughBroadPhase(benchmark::State& state)
{
    const Scene scene = MakeScene(static_cast<std::size_t>(state.range(0)));
    // The scene is captured by reference and built before this call, so its construction stays out
    // of the casting.
    loto::bench::CastInTurn(state, scene.rays, [&scene](const Ray& ray) {
        std::optional<float> nearest;
        std::uint64_t nearestShape = 0;
        scene.broadPhase.QueryRay(ray.origin, ray.direction, std::numeric_limits<float>::infinity(),
            [&](std::uint32_t proxy, float maxDistance) {
                const std::uint64_t index = scene.broadPhase.UserData(proxy);
                const std::optional<float> hit = platform::Raycast(scene.shapes[index], ray.origin, ray.direction, maxDistance);
                // A miss hands back the limit it was given, so the query goes on with its reach
                // unchanged.
                if (!hit) return maxDistance;
                nearest = hit;
                nearestShape = index;
                return *hit;
            });
        benchmark::DoNotOptimize(nearest);
        benchmark::DoNotOptimize(nearestShape);
        return nearest.has_value();
    });
}

void NearestHitByTestingEveryShape(benchmark::State& state)
{
    const Scene scene = MakeScene(static_cast<std::size_t>(state.range(0)));
    loto::bench::CastInTurn(state, scene.rays, [&scene](const Ray& ray) {
        float maxDistance = std::numeric_limits<float>::infinity();
        std::optional<std::size_t> nearestShape;
        for (std::size_t i = 0; i < scene.shapes.size(); ++i) {
            if (const auto hit = platform::Raycast(scene.shapes[i], ray.origin, ray.direction, maxDistance)) {
                // Narrowing the limit makes the last accepted hit the nearest, whatever the order
                // of the shapes.
                maxDistance = *hit;
                nearestShape = i;
            }
        }
        benchmark::DoNotOptimize(maxDistance);
        benchmark::DoNotOptimize(nearestShape);
        return nearestShape.has_value();
    });
}

BENCHMARK(NearestHitThroughBroadPhase)->Arg(100)->Arg(1000)->Arg(10000);
BENCHMARK(NearestHitByTestingEveryShape)->Arg(100)->Arg(1000)->Arg(10000);

} // namespace

BENCHMARK_MAIN();
