/*
 * Checks a spatial index that stores a widened box, the fat bounds, for each proxy and answers box
 * and ray queries through callbacks. The larger tests keep a plain list of the same shapes beside
 * the index and compare each query with a walk over that list. Query results are defined by the
 * stored boxes and not by the exact shapes, so the expected sets are built from FatBounds. The
 * remaining tests fix the margin, the tree height, the visiting order, the reuse of ids and the
 * empty index with small hand-made layouts.
 */
#include "RandomGeometry.h"

#include "platform/physics/BroadPhase.h"
#include "platform/physics/ShapeQueries.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <vector>

namespace platform {
namespace {

constexpr float Inf = std::numeric_limits<float>::infinity();

// Takes the minimum corner and the edge length, not the centre.
Aabb Cube(glm::vec3 min, float size) { return Aabb{min, min + glm::vec3(size)}; }

// The height a tree of count proxies may reach while it stays balanced.
double HeightBound(std::size_t count) { return 1.82 * std::log2(static_cast<double>(count)) + 2.0; }

// True when the ray enters the box within maxDistance, found through the exact shape test on an equal box.
bool RayEnters(const Aabb& box, glm::vec3 origin, glm::vec3 direction, float maxDistance)
{
    // Shape::Box wants the centre and the half extents, hence the half sum and half difference of
    // the corners.
    return Raycast(Shape::Box(0.5f * (box.min + box.max), 0.5f * (box.max - box.min)), origin, direction, maxDistance)
        .has_value();
}

std::set<std::uint32_t> AabbResults(const BroadPhase& broadPhase, const Aabb& bounds)
{
    std::set<std::uint32_t> found;
    broadPhase.QueryAabb(bounds, [&](std::uint32_t proxy) {
        // insert reports false for a value already in the set, so a proxy reported twice fails
        // here instead of vanishing in the set.
        EXPECT_TRUE(found.insert(proxy).second) << "proxy " << proxy << " reported twice";
        return true;
    });
    return found;
}

std::set<std::uint32_t> RayResults(const BroadPhase& broadPhase, glm::vec3 origin, glm::vec3 direction, float maxDistance)
{
    std::set<std::uint32_t> found;
    broadPhase.QueryRay(origin, direction, maxDistance, [&](std::uint32_t proxy, float distance) {
        EXPECT_TRUE(found.insert(proxy).second) << "proxy " << proxy << " reported twice";
        // The float passed in is the ray's current length and the returned one its new length.
        // Giving it back unchanged keeps the ray whole, so proxies behind others are reported as
        // well.
        return distance;
    });
    return found;
}

// A broad phase over random shapes next to the plain list of those shapes, to check it against.
class RandomScene : public loto::test::RandomGeometry {
public:
    using RandomGeometry::RandomGeometry;

    Shape RandomShape(glm::vec3 center)
    {
        // Picks a box, a sphere or a capsule. The box gets a rotation of up to about a full turn
        // around a random axis; the capsule's two ends lie up to 1 on either side of the centre.
        switch (Index(3)) {
        case 0:
            return Shape::Box(center, {Uniform(0.1f, 1.0f), Uniform(0.1f, 1.0f), Uniform(0.1f, 1.0f)},
                glm::angleAxis(Uniform(0.0f, 6.3f), Direction()));
        case 1: return Shape::Sphere(center, Uniform(0.1f, 1.0f));
        default: {
            const glm::vec3 half = Direction() * Uniform(0.0f, 1.0f);
            return Shape::Capsule(center - half, center + half, Uniform(0.1f, 0.5f));
        }
        }
    }

    static Shape Moved(Shape shape, glm::vec3 offset)
    {
        // The centre and both end points are shifted whatever the kind of shape, so one function
        // serves all three. The shape is a copy, and the caller's own stays as it was.
        shape.center += offset;
        shape.pointA += offset;
        shape.pointB += offset;
        return shape;
    }

    void Create()
    {
        const Shape shape = RandomShape(Point(Extent));
        // These numbers count up and are not reused, unlike proxy ids. An index that kept the old
        // data of a recycled id would therefore be noticed.
        const std::uint64_t userData = _nextUserData++;
        const std::uint32_t proxy = broadPhase.CreateProxy(WorldBounds(shape), userData);
        ASSERT_EQ(shapes.count(proxy), 0u) << "a live id was handed out again";
        shapes[proxy] = {shape, userData};
    }

    // Mostly jitters that stay inside the stored bounds, sometimes long jumps that do not.
    void MoveAny() { MoveAny(Index(4) == 0 ? 10.0f : 0.05f); }

    // Moves a proxy by up to `reach` along each axis.
    void MoveAny(float reach)
    {
        // Picks a random entry by its position in the map. At least one shape must exist, or there
        // is nothing to pick.
        auto it = std::next(shapes.begin(), static_cast<std::ptrdiff_t>(Index(shapes.size())));
        it->second.shape = Moved(it->second.shape, Point(reach));
        // The result is ignored: whether the stored bounds were replaced or kept, the queries must
        // agree with FatBounds afterwards.
        broadPhase.MoveProxy(it->first, WorldBounds(it->second.shape));
    }

    // The proxies whose stored bounds the ray enters, found one by one.
    [[nodiscard]] std::set<std::uint32_t> RayEntersBruteForce(glm::vec3 origin, glm::vec3 direction,
                                                              float maxDistance) const
    {
        std::set<std::uint32_t> entered;
        for (const auto& [proxy, entry] : shapes) {
            // Tests the stored bounds, not the shape, because those are what the index promises to
            // report.
            if (RayEnters(broadPhase.FatBounds(proxy), origin, direction, maxDistance)) entered.insert(proxy);
        }
        return entered;
    }

    void DestroyAny()
    {
        auto it = std::next(shapes.begin(), static_cast<std::ptrdiff_t>(Index(shapes.size())));
        // The proxy goes first, since erasing the entry invalidates the iterator that its id is
        // read from.
        broadPhase.DestroyProxy(it->first);
        shapes.erase(it);
    }

    static constexpr float Extent = 20.0f;

    struct Entry {
        Shape shape;
        std::uint64_t userData;
    };
    BroadPhase broadPhase;
    // The plain copy of what the index should hold, keyed by proxy id. The map is ordered, so
    // picking by position follows the ids.
    std::map<std::uint32_t, Entry> shapes;

private:
    std::uint64_t _nextUserData = 1;
};

TEST(BroadPhase, QueriesMatchBruteForceThroughCreatesMovesAndDestroys)
{
    // A fixed seed, so that a failing round can be run again with the same scene.
    RandomScene scene(42);
    for (int round = 0; round < 25; ++round) {
        SCOPED_TRACE(round);
        // Each round adds 60 and removes 25, a gain of 35, so the tree grows to 875 proxies.
        // Creating first also makes sure there is something to move and destroy.
        for (int i = 0; i < 60; ++i) scene.Create();
        for (int i = 0; i < 40; ++i) scene.MoveAny();
        for (int i = 0; i < 25; ++i) scene.DestroyAny();
        const BroadPhase& broadPhase = scene.broadPhase;
        ASSERT_EQ(broadPhase.ProxyCount(), scene.shapes.size());
        // After the first round 35 proxies remain. log2(35) is about 5.13, and 1.82 * 5.13 + 2 is
        // about 11.3, so a height of up to 11 passes.
        ASSERT_LE(broadPhase.Height(), HeightBound(broadPhase.ProxyCount()));

        for (const auto& [proxy, entry] : scene.shapes) {
            // The rule that queries rest on: if the true bounds stuck out of the stored ones, a
            // query could miss the shape.
            ASSERT_TRUE(broadPhase.FatBounds(proxy).Contains(WorldBounds(entry.shape))) << "proxy " << proxy;
            ASSERT_EQ(broadPhase.UserData(proxy), entry.userData);
        }

        for (int q = 0; q < 30; ++q) {
            const glm::vec3 corner = scene.Point(RandomScene::Extent);
            // Each edge is drawn from 0 to 8, so the queries range from thin slabs to boxes much
            // larger than a shape.
            const Aabb query{corner, corner + glm::vec3(scene.Uniform(0.0f, 8.0f), scene.Uniform(0.0f, 8.0f),
                                              scene.Uniform(0.0f, 8.0f))};
            std::set<std::uint32_t> expected;
            for (const auto& [proxy, entry] : scene.shapes) {
                if (broadPhase.FatBounds(proxy).Overlaps(query)) expected.insert(proxy);
            }
            ASSERT_EQ(AabbResults(broadPhase, query), expected) << "query " << q;
        }

        for (int q = 0; q < 30; ++q) {
            const glm::vec3 origin = scene.Point(RandomScene::Extent);
            const glm::vec3 direction = scene.Direction();
            // Every third ray has no length limit; the others end after 1 to 40.
            const float maxDistance = q % 3 == 0 ? Inf : scene.Uniform(1.0f, 40.0f);

            std::set<std::uint32_t> expected;
            std::optional<float> nearest;
            for (const auto& [proxy, entry] : scene.shapes) {
                if (RayEnters(broadPhase.FatBounds(proxy), origin, direction, maxDistance)) expected.insert(proxy);
                const std::optional<float> hit = Raycast(entry.shape, origin, direction, maxDistance);
                // Keeps the smallest exact hit over all shapes, the answer that the clipped query
                // below has to match.
                if (hit && (!nearest || *hit < *nearest)) nearest = hit;
            }
            ASSERT_EQ(RayResults(broadPhase, origin, direction, maxDistance), expected) << "ray " << q;

            std::optional<float> found;
            std::uint32_t foundProxy = BroadPhase::NullProxy;
            // A closest-hit search: a miss hands the length back unchanged, a hit shortens the ray
            // to that hit. Since Raycast is given the current length, a later hit cannot lie
            // farther away than the one already found.
            broadPhase.QueryRay(origin, direction, maxDistance, [&](std::uint32_t proxy, float distance) {
                const std::optional<float> hit = Raycast(scene.shapes.at(proxy).shape, origin, direction, distance);
                if (!hit) return distance;
                found = hit;
                foundProxy = proxy;
                return *hit;
            });
            // Distances are compared and not proxies, because two shapes may be hit equally far
            // away. The next check makes sure that the proxy found really has this distance.
            ASSERT_EQ(found, nearest) << "ray " << q;
            if (found) {
                EXPECT_EQ(Raycast(scene.shapes.at(foundProxy).shape, origin, direction), found);
            }
        }
    }
}

TEST(BroadPhase, RayQueriesFollowProxiesMovedSinceTheLastQuery)
{
    RandomScene scene(7);
    // The number of proxies stays at 300 from here on, so what the rounds below change is their
    // positions alone.
    for (int i = 0; i < 300; ++i) scene.Create();
    BroadPhase& broadPhase = scene.broadPhase;
    for (int round = 0; round < 60; ++round) {
        SCOPED_TRACE(round);
        // Most steps reach most of the proxy's size further along one axis, so that it leaves its stored bounds
        // yet stays near where it was; now and then a step is a jump away.
        auto it = std::next(scene.shapes.begin(), static_cast<std::ptrdiff_t>(scene.Index(scene.shapes.size())));
        // Taken before the move, because the length of the step is derived from the old stored
        // box.
        const Aabb before = broadPhase.FatBounds(it->first);
        const int axis = static_cast<int>(scene.Index(3));
        glm::vec3 offset(0.0f);
        // Steps 0.9 of the stored width either way along one axis: a box 2 wide moves by 1.8 and
        // still overlaps its old place slightly.
        offset[axis] = (scene.Index(2) == 0 ? 0.9f : -0.9f) * (before.max[axis] - before.min[axis]);
        // About one step in eight is replaced by a jump of up to 10 along each axis.
        if (scene.Index(8) == 0) offset = scene.Point(10.0f);
        it->second.shape = RandomScene::Moved(it->second.shape, offset);
        broadPhase.MoveProxy(it->first, WorldBounds(it->second.shape));

        // Rays at the far corner of the moved bounds, where the proxy lies outside everything that held it.
        const Aabb after = broadPhase.FatBounds(it->first);
        // Aims 2 percent inside the corner that leads in the direction of travel. A negative
        // offset picks the low side of its axis; a positive or zero one picks the high side.
        const glm::vec3 corner = glm::mix(after.min, after.max, glm::vec3(offset[0] < 0.0f ? 0.02f : 0.98f,
                                                                          offset[1] < 0.0f ? 0.02f : 0.98f,
                                                                          offset[2] < 0.0f ? 0.02f : 0.98f));
        for (int q = 0; q < 10; ++q) {
            const glm::vec3 origin = scene.Point(RandomScene::Extent);
            // Five rays go from random origins through that corner, and five go anywhere to catch
            // damage elsewhere in the tree.
            const glm::vec3 direction = q < 5 ? glm::normalize(corner - origin) : scene.Direction();
            const std::set<std::uint32_t> found = RayResults(broadPhase, origin, direction, Inf);
            ASSERT_EQ(found, scene.RayEntersBruteForce(origin, direction, Inf)) << "ray " << q;
            if (q < 5) {
                // The aimed rays are unlimited and pass through the moved box, so it has to be
                // among the results whatever the list says.
                EXPECT_EQ(found.count(it->first), 1u) << "ray " << q << " at the moved proxy";
            }
        }
    }
}

TEST(BroadPhase, RayQueryFindsEveryProxyOfASmallTree)
{
    for (int count = 1; count <= 9; ++count) {
        SCOPED_TRACE(count);
        // Without a margin the stored boxes are exactly the cubes, so the rays meet known faces.
        BroadPhase broadPhase(0.0f);
        std::set<std::uint32_t> row;
        // Unit cubes start at x = 0, 2, 4 and so on, with gaps of 1 between them. The ray at half
        // their height crosses the entire row; the one at y = 5 passes above it.
        for (int i = 0; i < count; ++i) row.insert(broadPhase.CreateProxy(Cube({2.0f * i, 0, 0}, 1.0f), 0));
        EXPECT_EQ(RayResults(broadPhase, {-5, 0.5f, 0.5f}, {1, 0, 0}, Inf), row);
        EXPECT_TRUE(RayResults(broadPhase, {-5, 5, 0.5f}, {1, 0, 0}, Inf).empty());
    }
}

struct MoveCase {
    const char* name;
    Aabb bounds;
    // Whether MoveProxy should replace the stored bounds, which is also the value it returns.
    bool refits;
};

TEST(BroadPhase, SmallMovesKeepTheStoredBoundsWhileLeavingOrShrinkingThemRefits)
{
    const Aabb start = Cube({0, 0, 0}, 1.0f);
    // With a margin of 0.1 the start cube is stored as -0.1 to 1.1. A nudge to 0.08 ends at 1.08
    // and still fits; a move to 0.2 ends at 1.2 and does not. The shrunken cube fits too, but the
    // stored box has become far too large for it.
    const MoveCase cases[] = {
        {"unchanged", start, false},
        {"nudged within the margin", Cube({0.05f, -0.05f, 0.08f}, 1.0f), false},
        {"moved past the margin", Cube({0.2f, 0, 0}, 1.0f), true},
        {"grown past the margin", Cube({-0.5f, -0.5f, -0.5f}, 2.0f), true},
        {"shrunk to a small part", Cube({0.45f, 0.45f, 0.45f}, 0.1f), true},
        {"moved far away", Cube({50, 50, 50}, 1.0f), true},
    };
    for (const MoveCase& c : cases) {
        SCOPED_TRACE(c.name);
        BroadPhase broadPhase(0.1f);
        const std::uint32_t proxy = broadPhase.CreateProxy(start, 7);
        // Neighbours on both sides, so that a refit happens in a tree with other proxies in it.
        broadPhase.CreateProxy(Cube({3, 0, 0}, 1.0f), 8);
        broadPhase.CreateProxy(Cube({-3, 0, 0}, 1.0f), 9);
        const Aabb before = broadPhase.FatBounds(proxy);
        EXPECT_EQ(broadPhase.MoveProxy(proxy, c.bounds), c.refits);
        const Aabb after = broadPhase.FatBounds(proxy);
        EXPECT_TRUE(after.Contains(c.bounds));
        if (c.refits) {
            // A refit stores the new bounds plus the same margin on each side; without one the old
            // box must stay exactly as it was.
            EXPECT_EQ(after, c.bounds.Expanded(0.1f));
        } else {
            EXPECT_EQ(after, before);
        }
        EXPECT_EQ(AabbResults(broadPhase, c.bounds).count(proxy), 1u);
        EXPECT_EQ(broadPhase.UserData(proxy), 7u);
    }
}

TEST(BroadPhase, StaysShallowWhenProxiesArriveInOrder)
{
    BroadPhase broadPhase;
    std::vector<std::uint32_t> proxies;
    // Boxes arriving in sorted order would turn an unbalanced tree into a long chain. For 2048
    // proxies the limit is 1.82 * 11 + 2, or about 22.
    for (int i = 0; i < 2048; ++i) proxies.push_back(broadPhase.CreateProxy(Cube({2.0f * i, 0, 0}, 1.0f), 0));
    EXPECT_LE(broadPhase.Height(), HeightBound(proxies.size()));

    // Removing one end and piling its proxies onto the other stresses the rebalancing on removal and moves.
    for (std::size_t i = 0; i < 1024; ++i) broadPhase.DestroyProxy(proxies[i]);
    for (std::size_t i = 1024; i < 1536; ++i) {
        // The untouched row ends near x = 4095, while these cubes go to 6024 and beyond, spaced 1
        // apart so that they touch each other.
        broadPhase.MoveProxy(proxies[i], Cube({5000.0f + static_cast<float>(i), 0, 0}, 1.0f));
    }
    EXPECT_EQ(broadPhase.ProxyCount(), 1024u);
    // Half of the proxies are gone, and the limit falls with them, to 1.82 * 10 + 2 = 20.2.
    EXPECT_LE(broadPhase.Height(), HeightBound(1024));
}

TEST(BroadPhase, RayQueryVisitsTheNearerProxyFirstAndPrunesWhatLiesBehindAHit)
{
    BroadPhase broadPhase(0.0f);
    std::vector<std::uint32_t> row;
    std::map<std::uint32_t, Shape> cubes;
    for (int i = 0; i < 100; ++i) {
        // Cube i covers x from 3i to 3i + 1, so the ray meets the row in index order.
        const Shape cube = Shape::Box({3.0f * static_cast<float>(i) + 0.5f, 0.5f, 0.5f}, {0.5f, 0.5f, 0.5f});
        row.push_back(broadPhase.CreateProxy(WorldBounds(cube), 0));
        cubes[row.back()] = cube;
    }
    const glm::vec3 origin{-5, 0.5f, 0.5f};
    const glm::vec3 direction{1, 0, 0};

    std::vector<std::uint32_t> visited;
    broadPhase.QueryRay(origin, direction, Inf, [&](std::uint32_t proxy, float) {
        visited.push_back(proxy);
        // Ending at the first call leaves just the proxy that was visited first, and this must be
        // the nearest cube.
        return -1.0f;
    });
    EXPECT_EQ(visited, std::vector<std::uint32_t>{row.front()}) << "a negative return ends the query";

    visited.clear();
    broadPhase.QueryRay(origin, direction, Inf, [&](std::uint32_t proxy, float distance) {
        visited.push_back(proxy);
        // On a miss value_or returns the length unchanged. The first cube is hit at distance 5 and
        // the next one starts at distance 8, so after the clip nothing else is left to visit.
        return Raycast(cubes.at(proxy), origin, direction, distance).value_or(distance);
    });
    ASSERT_FALSE(visited.empty());
    EXPECT_EQ(visited.front(), row.front());
    EXPECT_EQ(visited.size(), 1u) << "everything behind the first hit lies beyond the clipped distance";
}

struct GrazeCase {
    const char* name;
    glm::vec3 origin;
    glm::vec3 direction;
    float maxDistance;
    // Whether the callback should be called for this ray. Touching a face, an edge or a corner
    // counts as entering.
    bool reported;
};

TEST(BroadPhase, RayQueryReportsRaysThatTouchStoredBoundsAndSkipsThoseThatDoNot)
{
    BroadPhase broadPhase(0.0f);
    const std::uint32_t proxy = broadPhase.CreateProxy(Cube({0, 0, 0}, 1.0f), 0);
    // The face at x = 0 is 5 away from x = -5, so a length of 4.9 misses and 5.0 still touches.
    // Going down diagonally from y = 1.01, the ray is at y = 0.01 when it reaches x = 0 and
    // enters; from 0.99 it is at -0.01 and passes below.
    const GrazeCase cases[] = {
        {"through the middle", {-5, 0.5f, 0.5f}, {1, 0, 0}, Inf, true},
        {"along a face", {-5, 1, 0.5f}, {1, 0, 0}, Inf, true},
        {"along an edge", {-5, 1, 1}, {1, 0, 0}, Inf, true},
        {"parallel just outside a face", {-5, 1.01f, 0.5f}, {1, 0, 0}, Inf, false},
        {"from inside", {0.5f, 0.5f, 0.5f}, {0, 0, 1}, Inf, true},
        {"pointing away", {-5, 0.5f, 0.5f}, {-1, 0, 0}, Inf, false},
        {"stopping short", {-5, 0.5f, 0.5f}, {1, 0, 0}, 4.9f, false},
        {"reaching exactly the face", {-5, 0.5f, 0.5f}, {1, 0, 0}, 5.0f, true},
        {"diagonally through a corner", {-1, -1, -1}, glm::normalize(glm::vec3(1, 1, 1)), Inf, true},
        {"diagonally clipping an edge", {-1, 1.01f, 0.5f}, glm::normalize(glm::vec3(1, -1, 0)), Inf, true},
        {"diagonally just past an edge", {-1, 0.99f, 0.5f}, glm::normalize(glm::vec3(1, -1, 0)), Inf, false},
    };
    for (const GrazeCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::set<std::uint32_t> found = RayResults(broadPhase, c.origin, c.direction, c.maxDistance);
        EXPECT_EQ(found.count(proxy) == 1, c.reported);
    }
}

TEST(BroadPhase, DestroyedIdsAreReusedWithTheirNewUserData)
{
    BroadPhase broadPhase;
    const std::uint32_t first = broadPhase.CreateProxy(Cube({0, 0, 0}, 1.0f), 10);
    const std::uint32_t second = broadPhase.CreateProxy(Cube({5, 0, 0}, 1.0f), 20);
    EXPECT_NE(first, second);
    broadPhase.DestroyProxy(first);
    EXPECT_EQ(broadPhase.ProxyCount(), 1u);
    EXPECT_TRUE(AabbResults(broadPhase, Cube({0, 0, 0}, 1.0f)).empty());

    const std::uint32_t third = broadPhase.CreateProxy(Cube({-5, 0, 0}, 1.0f), 30);
    // The freed id is handed out again, so an id kept after DestroyProxy may come to mean another
    // object.
    EXPECT_EQ(third, first);
    EXPECT_EQ(broadPhase.UserData(third), 30u);
    // Reusing the first id must not disturb the data of a proxy that stayed alive.
    EXPECT_EQ(broadPhase.UserData(second), 20u);
    EXPECT_EQ(AabbResults(broadPhase, Cube({-5, 0, 0}, 1.0f)), std::set<std::uint32_t>{third});
}

TEST(BroadPhase, AabbQueryStopsWhenTheCallbackSaysSo)
{
    BroadPhase broadPhase;
    // Ten cubes starting between x = 0 and 0.9 all overlap the query box, so without the early
    // stop there would be ten calls.
    for (int i = 0; i < 10; ++i) broadPhase.CreateProxy(Cube({0.1f * i, 0, 0}, 1.0f), 0);
    int calls = 0;
    broadPhase.QueryAabb(Cube({0, 0, 0}, 2.0f), [&](std::uint32_t) {
        ++calls;
        return false;
    });
    EXPECT_EQ(calls, 1);
}

TEST(BroadPhase, EmptyIndexReportsNothing)
{
    BroadPhase broadPhase;
    EXPECT_EQ(broadPhase.Height(), 0);
    EXPECT_TRUE(AabbResults(broadPhase, Cube({-100, -100, -100}, 200.0f)).empty());
    EXPECT_TRUE(RayResults(broadPhase, {0, 0, 0}, {1, 0, 0}, Inf).empty());

    // Creates and destroys a single proxy, to check that an index emptied again behaves like one
    // that was never filled.
    const std::uint32_t only = broadPhase.CreateProxy(Cube({0, 0, 0}, 1.0f), 0);
    broadPhase.DestroyProxy(only);
    EXPECT_EQ(broadPhase.ProxyCount(), 0u);
    EXPECT_TRUE(AabbResults(broadPhase, Cube({-100, -100, -100}, 200.0f)).empty());
}

} // namespace
} // namespace platform
