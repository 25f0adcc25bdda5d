/*
 * Checks ray casts, overlap tests and world bounds for boxes, spheres and capsules. Tables of
 * hand-worked cases fix the exact answers, while loops over seeded random shapes compare each
 * query with a second way of reaching the result: another query, a shared frame, dense sampling or
 * the corners of a box. Rounding can flip an answer where shapes barely touch, so the random tests
 * grow or shrink the shapes, widen a margin or skip the case. Several also count hits or decided
 * cases, so that a test cannot pass by checking almost nothing. The box-pair check leans on the
 * box-capsule overlap, so read its failures together with those of the sampled capsule test.
 */
#include "RandomGeometry.h"

#include "platform/physics/ShapeQueries.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/vector_relational.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>

namespace platform {
namespace {

// Stands for no distance limit in the ray table and is the starting value of the searches for a
// minimum or maximum.
constexpr float Inf = std::numeric_limits<float>::infinity();
constexpr float QuarterTurn = 1.57079633f;
// A box with half extents of 1 turned by an eighth about z has its corners this far out along x
// and y.
const float Root2 = std::sqrt(2.0f);

// The axis may have any length except zero, because it is normalized here before angleAxis, which
// expects a unit axis.
glm::quat Turn(float radians, glm::vec3 axis) { return glm::angleAxis(radians, glm::normalize(axis)); }

const glm::quat EighthAboutZ = Turn(0.5f * QuarterTurn, {0, 0, 1});

// A shape grown (delta > 0) or shrunk (delta < 0) by delta on every side, keeping its placement.
Shape Offset(Shape shape, float delta)
{
    if (shape.kind == Shape::Kind::Box) {
        // The clamp keeps a shrunk box from getting negative half extents: 0.0005 shrunk by 0.001
        // gives 0. A grown box keeps sharp corners, so a corner moves out by more than delta while
        // each face moves by exactly delta.
        shape.halfExtents = glm::max(shape.halfExtents + glm::vec3(delta), glm::vec3(0.0f));
    } else {
        // For a capsule the radius alone is enough: the end points stay put and the whole surface
        // moves by delta.
        shape.radius = std::max(shape.radius + delta, 0.0f);
    }
    return shape;
}

// Treats the point as a sphere of radius zero. Touching counts as overlapping, so a point on the
// surface is contained.
bool Contains(const Shape& shape, glm::vec3 point) { return Overlaps(shape, Shape::Sphere(point, 0.0f)); }

// Each draw advances the one engine, so adding, removing or reordering draws changes all later
// shapes of a test and the meaning of its reported case numbers.
class RandomShapes : public loto::test::RandomGeometry {
public:
    using RandomGeometry::RandomGeometry;

    // An angle from the full circle about a random axis can reach every orientation, though not
    // all equally often.
    glm::quat Rotation() { return Turn(Uniform(0.0f, 4.0f * QuarterTurn), Direction()); }

    // The extent limits the centre only; the shape itself may reach beyond that cube. Sizes start
    // at 0.1, far above the 0.001 by which tests shrink shapes, so no box or radius collapses to
    // zero.
    Shape Any(Shape::Kind kind, float extent)
    {
        const glm::vec3 center = Point(extent);
        switch (kind) {
        case Shape::Kind::Box:
            return Shape::Box(center, {Uniform(0.1f, 1.5f), Uniform(0.1f, 1.5f), Uniform(0.1f, 1.5f)}, Rotation());
        case Shape::Kind::Sphere: return Shape::Sphere(center, Uniform(0.1f, 1.5f));
        case Shape::Kind::Capsule: {
            // The half length may come out near zero, which gives capsules that are almost
            // spheres.
            const glm::vec3 half = Direction() * Uniform(0.0f, 1.5f);
            return Shape::Capsule(center - half, center + half, Uniform(0.1f, 1.0f));
        }
        }
        // Reached only for a value outside the three kinds, since each case above returns.
        return {};
    }
};

constexpr std::array AllKinds{Shape::Kind::Box, Shape::Kind::Sphere, Shape::Kind::Capsule};

// One row of the ray table. The directions have unit length, so the expected value is a true
// distance.
struct RayCase {
    const char* name;
    Shape shape;
    glm::vec3 origin;
    glm::vec3 direction;
    float maxDistance;
    // Empty means a miss, while 0 means that the ray starts inside the shape or on its surface.
    std::optional<float> expected;
};

TEST(ShapeRaycast, ReportsTheEntryDistanceOrAMissForEachCase)
{
    const Shape unitSphere = Shape::Sphere({0, 0, 0}, 1.0f);
    const Shape box = Shape::Box({0, 0, 0}, {1, 2, 3});
    // Its cross-section is |x| + |y| <= Root2: corners on the axes, and faces at distance 1 along
    // the diagonals.
    const Shape diamond = Shape::Box({0, 0, 0}, {1, 1, 1}, EighthAboutZ);
    // With its caps it spans y from -1.5 to 1.5.
    const Shape capsule = Shape::Capsule({0, -1, 0}, {0, 1, 0}, 0.5f);
    const glm::vec3 x{1, 0, 0};
    const glm::vec3 y{0, 1, 0};
    // Expected values follow from plane geometry. At height 0.6 the unit sphere is sqrt(1 - 0.36)
    // = 0.8 wide to each side, so a ray from x = -5 enters at 4.2. At 0.3 off the axis the cap
    // rises 0.4 above its centre at y = 1, so a ray down from y = 5 enters at 3.6. The line x + y
    // = 1.8 misses the diamond, which ends at 1.414, but hits the unturned box, whose corner lies
    // at 2. Grazing counts as a hit, and so does a hit exactly at the maximum distance.
    const RayCase cases[] = {
        {"sphere head on", unitSphere, {-5, 0, 0}, x, Inf, 4.0f},
        {"sphere behind the origin", unitSphere, {5, 0, 0}, x, Inf, std::nullopt},
        {"sphere from inside", unitSphere, {0.2f, 0.3f, 0}, x, Inf, 0.0f},
        {"sphere from its surface heading away", unitSphere, {1, 0, 0}, x, Inf, 0.0f},
        {"sphere grazed at the tangent point", unitSphere, {-5, 1, 0}, x, Inf, 5.0f},
        {"sphere passed just outside the tangent", unitSphere, {-5, 1.001f, 0}, x, Inf, std::nullopt},
        {"sphere beyond the maximum distance", unitSphere, {-5, 0, 0}, x, 3.9f, std::nullopt},
        {"sphere exactly at the maximum distance", unitSphere, {-5, 0, 0}, x, 4.0f, 4.0f},
        {"sphere oblique", unitSphere, {-5, 0.6f, 0}, x, Inf, 4.2f},
        {"box face", box, {-5, 0, 0}, x, Inf, 4.0f},
        {"box from below", box, {0, -7, 0}, y, Inf, 5.0f},
        {"box behind the origin", box, {5, 0, 0}, x, Inf, std::nullopt},
        {"box from inside", box, {0.5f, -1.5f, 2.5f}, x, Inf, 0.0f},
        {"box grazed along a face", box, {-5, 2, 0}, x, Inf, 4.0f},
        {"box grazed along an edge", box, {-5, 2, 3}, x, Inf, 4.0f},
        {"box passed just outside a face", box, {-5, 2.001f, 0}, x, Inf, std::nullopt},
        {"box beyond the maximum distance", box, {-5, 0, 0}, x, 3.5f, std::nullopt},
        {"box along a diagonal", Shape::Box({0, 0, 0}, {1, 1, 1}), {-4, -4, 0}, glm::normalize(glm::vec3(1, 1, 0)), Inf,
            3.0f * Root2},
        {"box off centre", Shape::Box({10, 0, 0}, {1, 1, 1}), {0, 0.5f, 0.5f}, x, Inf, 9.0f},
        {"turned box hit on its corner", diamond, {-5, 0, 0}, x, Inf, 5.0f - Root2},
        {"turned box hit where the unturned box would be missed", diamond, {1.2f, -5, 0}, y, Inf, 5.0f - (Root2 - 1.2f)},
        {"turned box missed where the unturned box would be hit", diamond, {-2, 3.8f, 0},
            glm::normalize(glm::vec3(1, -1, 0)), Inf, std::nullopt},
        {"unturned box hit on the same line", Shape::Box({0, 0, 0}, {1, 1, 1}), {-2, 3.8f, 0},
            glm::normalize(glm::vec3(1, -1, 0)), Inf, 2.8f * Root2},
        {"capsule side", capsule, {-5, 0, 0}, x, Inf, 4.5f},
        {"capsule end cap", capsule, {0, 5, 0}, -y, Inf, 3.5f},
        {"capsule end cap off axis", capsule, {0.3f, 5, 0}, -y, Inf, 3.6f},
        {"capsule cap hit from the side", capsule, {-5, 1.3f, 0}, x, Inf, 4.6f},
        {"capsule grazed along its side", capsule, {-5, 0, 0.5f}, x, Inf, 5.0f},
        {"capsule passed just outside its side", capsule, {-5, 0, 0.501f}, x, Inf, std::nullopt},
        {"capsule passed beyond its end", capsule, {-5, 1.6f, 0}, x, Inf, std::nullopt},
        {"capsule from inside its cap", capsule, {0, 1.2f, 0}, x, Inf, 0.0f},
        {"capsule behind the origin", capsule, {5, 0, 0}, x, Inf, std::nullopt},
        {"capsule beyond the maximum distance", capsule, {-5, 0, 0}, x, 4.0f, std::nullopt},
        {"capsule along its axis from outside", capsule, {0, -9, 0}, y, Inf, 7.5f},
        {"capsule with equal end points", Shape::Capsule({0, 0, 0}, {0, 0, 0}, 0.5f), {-5, 0, 0}, x, Inf, 4.5f},
        {"slanted capsule", Shape::Capsule({-1, -1, 0}, {1, 1, 0}, 0.5f), {0, 5, 0}, -y, Inf, 5.0f - Root2 * 0.5f},
    };
    for (const RayCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<float> hit = Raycast(c.shape, c.origin, c.direction, c.maxDistance);
        // Must be an ASSERT: it leaves the test on a mismatch, so the expected value read below is
        // known to exist.
        ASSERT_EQ(hit.has_value(), c.expected.has_value());
        if (hit) {
            EXPECT_NEAR(*hit, *c.expected, 1e-5f);
        }
    }
}

// The ray cast and the overlap tests are independent code; each must agree with the other on random rays:
// the hit point touches the shape, the ray before it stays clear, and a missed shape clears the whole ray.
TEST(ShapeRaycast, AgreesWithTheSegmentOverlapTestOnRandomRays)
{
    RandomShapes random(7);
    // Shapes are grown by this where contact is demanded and shrunk by it where clearance is
    // demanded, so rounding at the surface cannot fail a case.
    constexpr float Tolerance = 1e-3f;
    for (const Shape::Kind kind : AllKinds) {
        int hits = 0;
        for (int i = 0; i < 3000; ++i) {
            const Shape shape = random.Any(kind, 1.0f);
            // Every third origin comes from the same cube as the shape centres, so that a good
            // share of the rays start inside a shape.
            const glm::vec3 origin = random.Point(i % 3 == 0 ? 1.0f : 4.0f);
            // Every other ray is aimed near the shape so that hits, grazes and near misses all occur.
            const glm::vec3 direction =
                i % 2 == 0 ? glm::normalize(random.Point(1.5f) - origin) : random.Direction();
            const std::optional<float> hit = Raycast(shape, origin, direction);
            if (!hit) {
                // A capsule of radius zero stands in for the endless ray. A length of 100 is
                // ample: origins lie within 7 of the world origin and shapes within 4.4, so no
                // shape is farther than about 11.4 from the start.
                const Shape ray = Shape::Capsule(origin, origin + 100.0f * direction, 0.0f);
                ASSERT_FALSE(Overlaps(Offset(shape, -Tolerance), ray)) << "kind " << static_cast<int>(kind) << " case " << i;
                continue;
            }
            ++hits;
            ASSERT_GE(*hit, 0.0f);
            // Catches a distance that is too short or too long to land on the shape; the check of
            // the ray before the hit then catches a later point inside it.
            ASSERT_TRUE(Contains(Offset(shape, Tolerance), origin + *hit * direction)) << "case " << i;
            // For a hit this close to the origin the shortened segment would have no length or
            // point backwards, so the origin itself is tested instead.
            if (*hit > Tolerance) {
                const Shape before = Shape::Capsule(origin, origin + (*hit - Tolerance) * direction, 0.0f);
                ASSERT_FALSE(Overlaps(Offset(shape, -Tolerance), before)) << "kind " << static_cast<int>(kind) << " case " << i;
            } else {
                ASSERT_TRUE(Contains(Offset(shape, Tolerance), origin));
            }
        }
        // Counted for each kind separately, so one kind that hardly ever hits cannot hide behind
        // the others.
        EXPECT_GT(hits, 500) << "the random rays should hit often enough to test hits";
    }
}

TEST(ShapeRaycast, TurningABoxAndTheRayTogetherLeavesTheDistanceUnchanged)
{
    RandomShapes random(11);
    for (int i = 0; i < 2000; ++i) {
        const glm::vec3 halfExtents{random.Uniform(0.1f, 2.0f), random.Uniform(0.1f, 2.0f), random.Uniform(0.1f, 2.0f)};
        const glm::vec3 center = random.Point(3.0f);
        const glm::quat rotation = random.Rotation();
        const glm::vec3 localOrigin = random.Point(4.0f);
        const glm::vec3 localDirection = random.Direction();
        const std::optional<float> local =
            Raycast(Shape::Box({0, 0, 0}, halfExtents), localOrigin, localDirection);
        // The origin is turned and then shifted with the box, while the direction is only turned.
        // Such a motion keeps lengths, so both casts must give the same distance.
        const std::optional<float> world = Raycast(Shape::Box(center, halfExtents, rotation),
            center + rotation * localOrigin, rotation * localDirection);
        ASSERT_EQ(local.has_value(), world.has_value()) << "case " << i;
        if (local) {
            EXPECT_NEAR(*local, *world, 1e-4f) << "case " << i;
        }
    }
}

// One row of the overlap table; the expected answer holds for both orders of the pair.
struct OverlapCase {
    const char* name;
    Shape a;
    Shape b;
    bool expected;
};

TEST(ShapeOverlap, AnswersEachPairTheSameWayInEitherOrder)
{
    const Shape cube = Shape::Box({0, 0, 0}, {1, 1, 1});
    const Shape capsule = Shape::Capsule({0, -1, 0}, {0, 1, 0}, 0.5f);
    // An edge of one box pointing at a crossed edge of the other: only the axis across both edges can separate them.
    const glm::quat edgeAlongZ = EighthAboutZ;
    // Along x, one box points an edge at Root2 towards the other, whose crossed edge points back
    // by the same amount. They therefore meet up to a centre distance of 2.828: 2.93 is apart and
    // 2.73 overlaps.
    const glm::quat edgeAlongY = Turn(0.5f * QuarterTurn, {0, 1, 0});
    const glm::quat slanted = Turn(0.6f, {0, 1, 0});
    // The x axis shared by both slanted boxes. Their faces touch at a distance of 2 along it, so
    // 2.02 leaves a gap and 1.98 overlaps.
    const glm::vec3 slantedX = slanted * glm::vec3(1, 0, 0);
    // Paired rows lie on either side of a computed limit. From (1.5, 1.5, 1.5) to the cube's
    // corner is sqrt(0.75) = 0.866, so radius 0.8 stays clear and 0.9 reaches. The slanted
    // capsule's axis runs along x + y = 2.5 and passes the cube's edge at 0.5 / Root2 = 0.354,
    // between the radii 0.3 and 0.4. Exact contact counts as an overlap.
    const OverlapCase cases[] = {
        {"boxes apart", cube, Shape::Box({2.5f, 0, 0}, {1, 1, 1}), false},
        {"boxes touching faces", cube, Shape::Box({2, 0, 0}, {1, 1, 1}), true},
        {"boxes interpenetrating", cube, Shape::Box({1.5f, 0.5f, -0.5f}, {1, 1, 1}), true},
        {"box inside box", Shape::Box({0, 0, 0}, {3, 3, 3}), cube, true},
        {"turned box reaching in with a corner", cube, Shape::Box({2.3f, 0, 0}, {1, 1, 1}, EighthAboutZ), true},
        {"turned box short of the face", cube, Shape::Box({2.5f, 0, 0}, {1, 1, 1}, EighthAboutZ), false},
        {"crossed edges apart", Shape::Box({0, 0, 0}, {1, 1, 1}, edgeAlongZ),
            Shape::Box({2.93f, 0, 0}, {1, 1, 1}, edgeAlongY), false},
        {"crossed edges interlocked", Shape::Box({0, 0, 0}, {1, 1, 1}, edgeAlongZ),
            Shape::Box({2.73f, 0, 0}, {1, 1, 1}, edgeAlongY), true},
        {"equally turned boxes apart", Shape::Box({0, 0, 0}, {1, 1, 1}, slanted),
            Shape::Box(2.02f * slantedX, {1, 1, 1}, slanted), false},
        {"equally turned boxes touching", Shape::Box({0, 0, 0}, {1, 1, 1}, slanted),
            Shape::Box(1.98f * slantedX, {1, 1, 1}, slanted), true},
        {"flat boxes stacked", Shape::Box({0, 0, 0}, {2, 0, 2}), Shape::Box({0, 0, 0}, {1, 0, 1}, EighthAboutZ), true},
        {"sphere near a corner but clear", cube, Shape::Sphere({1.5f, 1.5f, 1.5f}, 0.8f), false},
        {"sphere reaching a corner", cube, Shape::Sphere({1.5f, 1.5f, 1.5f}, 0.9f), true},
        {"sphere touching a face", cube, Shape::Sphere({2, 0, 0}, 1.0f), true},
        {"sphere inside a box", Shape::Box({0, 0, 0}, {3, 3, 3}), Shape::Sphere({1, -1, 0.5f}, 0.5f), true},
        {"box inside a sphere", cube, Shape::Sphere({0, 0, 0}, 5.0f), true},
        {"sphere beside a turned box's face", Shape::Box({0, 0, 0}, {1, 1, 1}, EighthAboutZ),
            Shape::Sphere({1.2f, 1.2f, 0}, 0.3f), false},
        {"sphere at a turned box's corner", Shape::Box({0, 0, 0}, {1, 1, 1}, EighthAboutZ),
            Shape::Sphere({1.7f, 0, 0}, 0.3f), true},
        {"capsule across a box corner but clear", cube, Shape::Capsule({3, -0.5f, 0}, {-0.5f, 3, 0}, 0.3f), false},
        {"capsule across a box corner touching", cube, Shape::Capsule({3, -0.5f, 0}, {-0.5f, 3, 0}, 0.4f), true},
        {"capsule through a box with both ends outside", cube, Shape::Capsule({-3, 0, 0}, {3, 0, 0}, 0.1f), true},
        {"capsule hovering over a face", cube, Shape::Capsule({-3, 1.5f, 0}, {3, 1.5f, 0}, 0.25f), false},
        {"capsule resting on a face", cube, Shape::Capsule({-3, 1.5f, 0}, {3, 1.5f, 0}, 0.5f), true},
        {"capsule end near a corner but clear", cube, Shape::Capsule({1.5f, 1.5f, 1.5f}, {5, 5, 5}, 0.8f), false},
        {"capsule end reaching a corner", cube, Shape::Capsule({1.5f, 1.5f, 1.5f}, {5, 5, 5}, 0.9f), true},
        {"capsule inside a box", Shape::Box({0, 0, 0}, {3, 3, 3}), capsule, true},
        {"capsule beside a turned box's corner", Shape::Box({0, 0, 0}, {1, 1, 1}, EighthAboutZ),
            Shape::Capsule({1.5f, 0, -3}, {1.5f, 0, 3}, 0.05f), false},
        {"capsule touching a turned box's corner", Shape::Box({0, 0, 0}, {1, 1, 1}, EighthAboutZ),
            Shape::Capsule({1.5f, 0, -3}, {1.5f, 0, 3}, 0.1f), true},
        {"capsule with equal end points inside a box", cube, Shape::Capsule({0.5f, 0, 0}, {0.5f, 0, 0}, 0.1f), true},
        {"spheres apart", Shape::Sphere({0, 0, 0}, 1.0f), Shape::Sphere({2.1f, 0, 0}, 1.0f), false},
        {"spheres touching", Shape::Sphere({0, 0, 0}, 1.0f), Shape::Sphere({0, 2, 0}, 1.0f), true},
        {"sphere inside a sphere", Shape::Sphere({0, 0, 0}, 3.0f), Shape::Sphere({1, 0, 0}, 0.5f), true},
        {"sphere beyond a capsule's end", Shape::Sphere({0, 3, 0}, 1.0f), capsule, false},
        {"sphere reaching a capsule's end", Shape::Sphere({0, 2.4f, 0}, 1.0f), capsule, true},
        {"sphere beside a capsule's middle", Shape::Sphere({1.4f, 0, 0}, 1.0f), capsule, true},
        {"sphere clear of a capsule's middle", Shape::Sphere({1.6f, 0, 0}, 1.0f), capsule, false},
        {"parallel capsules side by side", Shape::Capsule({-1, 0, 0}, {1, 0, 0}, 0.5f),
            Shape::Capsule({-1, 0.9f, 0}, {1, 0.9f, 0}, 0.5f), true},
        {"parallel capsules apart", Shape::Capsule({-1, 0, 0}, {1, 0, 0}, 0.5f),
            Shape::Capsule({-1, 1.1f, 0}, {1, 1.1f, 0}, 0.5f), false},
        {"capsules in line apart", Shape::Capsule({-1, 0, 0}, {1, 0, 0}, 0.5f),
            Shape::Capsule({2.5f, 0, 0}, {4, 0, 0}, 0.5f), false},
        {"capsules in line end to end", Shape::Capsule({-1, 0, 0}, {1, 0, 0}, 0.5f),
            Shape::Capsule({1.8f, 0, 0}, {4, 0, 0}, 0.5f), true},
        {"parallel capsules offset past the end", Shape::Capsule({-1, 0, 0}, {1, 0, 0}, 0.5f),
            Shape::Capsule({1.5f, 0.5f, 0}, {3, 0.5f, 0}, 0.5f), true},
        {"crossed capsules apart", Shape::Capsule({0, 0, -1}, {0, 0, 1}, 0.5f),
            Shape::Capsule({-1, 1.2f, 0}, {1, 1.2f, 0}, 0.5f), false},
        {"crossed capsules touching", Shape::Capsule({0, 0, -1}, {0, 0, 1}, 0.5f),
            Shape::Capsule({-1, 0.9f, 0}, {1, 0.9f, 0}, 0.5f), true},
        {"crossed capsules near one end", Shape::Capsule({0, 0, -1}, {0, 0, 1}, 0.5f),
            Shape::Capsule({1.2f, 0, 2}, {3, 0, 2}, 0.5f), false},
    };
    for (const OverlapCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Overlaps(c.a, c.b), c.expected);
        // Swapping the arguments checks that pairs of different kinds do not depend on which shape
        // comes first.
        EXPECT_EQ(Overlaps(c.b, c.a), c.expected);
    }
}

// Reference distances for the random cross-checks, found by densely sampling a segment.
float PointBoxDistance(const Shape& box, glm::vec3 point)
{
    // Undoing the rotation brings the point into the box's own frame, where the box is
    // axis-aligned about the origin.
    const glm::vec3 local = glm::inverse(box.rotation) * (point - box.center);
    // An axis on which the point lies within the box contributes 0, so a point inside has distance
    // 0. With half extents of 1, the local point (1.5, 0.5, -3) leaves (0.5, 0, 2), a distance of
    // about 2.06.
    return glm::length(glm::max(glm::abs(local) - box.halfExtents, glm::vec3(0.0f)));
}

float PointSegmentDistance(glm::vec3 point, glm::vec3 a, glm::vec3 b)
{
    const glm::vec3 ab = b - a;
    const float lengthSquared = glm::dot(ab, ab);
    // Clamping picks an end point when the nearest point of the line lies past it: for a segment
    // from x = 0 to 2 and the point (3, 1, 0), t = 6 / 4 becomes 1 and the distance is Root2. The
    // length check avoids dividing by zero when both ends coincide.
    const float t = lengthSquared > 0.0f ? std::clamp(glm::dot(point - a, ab) / lengthSquared, 0.0f, 1.0f) : 0.0f;
    return glm::length(point - (a + t * ab));
}

// Brackets the true minimum distance, up to rounding.
struct SampledDistance {
    // The smallest sampled value. It belongs to a real point of the segment, so the true minimum
    // cannot be larger.
    float upper;
    float lower;
};

// The distance function must not change faster than its point moves; otherwise the lower bound
// does not hold.
template <typename Distance>
SampledDistance SampleSegment(glm::vec3 a, glm::vec3 b, Distance distance)
{
    constexpr int Steps = 400;
    float best = Inf;
    // Takes both end points too, since i runs from 0 to Steps inclusive. A segment of length 3 is
    // sampled every 0.0075, so the bounds lie 0.00375 apart.
    for (int i = 0; i <= Steps; ++i) best = std::min(best, distance(a + (b - a) * (static_cast<float>(i) / Steps)));
    // A distance changes no faster than the point moves, so the true minimum is at most half a step below.
    return {best, best - 0.5f * glm::length(b - a) / Steps};
}

TEST(ShapeOverlap, CapsulePairsAgreeWithSampledDistancesOnRandomShapes)
{
    RandomShapes random(3);
    int decided = 0;
    for (int i = 0; i < 4000; ++i) {
        const Shape capsule = random.Any(Shape::Kind::Capsule, 1.5f);
        const Shape other = random.Any(AllKinds[static_cast<std::size_t>(i) % AllKinds.size()], 1.5f);
        // A capsule overlaps another shape exactly when its axis comes within its radius of that
        // shape. The function therefore measures from a point on the axis to the other shape's
        // surface, with 0 for points inside.
        const SampledDistance gap = SampleSegment(capsule.pointA, capsule.pointB, [&](glm::vec3 p) {
            switch (other.kind) {
            case Shape::Kind::Box: return PointBoxDistance(other, p);
            case Shape::Kind::Sphere: return std::max(glm::length(p - other.center) - other.radius, 0.0f);
            case Shape::Kind::Capsule:
                return std::max(PointSegmentDistance(p, other.pointA, other.pointB) - other.radius, 0.0f);
            }
            return Inf;
        });
        const float margin = 1e-4f;
        // An upper bound below the radius proves contact, and a lower bound above it proves a gap.
        // Anything between is left undecided, because sampling cannot settle it.
        if (gap.upper < capsule.radius - margin) {
            ++decided;
            ASSERT_TRUE(Overlaps(capsule, other)) << "case " << i;
        } else if (gap.lower > capsule.radius + margin) {
            ++decided;
            ASSERT_FALSE(Overlaps(capsule, other)) << "case " << i;
        }
    }
    // At most 199 of the 4000 pairs may stay undecided.
    EXPECT_GT(decided, 3800);
}

std::array<glm::vec3, 8> Corners(const Shape& box)
{
    std::array<glm::vec3, 8> corners{};
    for (int i = 0; i < 8; ++i) {
        // The bits of the index choose the side on x, y and z: 5 is binary 101 and gives (+, -,
        // +). Two corners that differ in one bit thus share an edge, which BoxesMeetByEdges relies
        // on.
        const glm::vec3 sign{(i & 1) ? 1.0f : -1.0f, (i & 2) ? 1.0f : -1.0f, (i & 4) ? 1.0f : -1.0f};
        corners[static_cast<std::size_t>(i)] = box.center + box.rotation * (sign * box.halfExtents);
    }
    return corners;
}

// Two boxes meet exactly when an edge of one meets the other (every corner of their common part lies on such an
// edge); the edge tests go through the box-capsule routine, which the sampled check above covers.
bool BoxesMeetByEdges(const Shape& a, const Shape& b)
{
    // Both orders are needed. A thin bar through the middle of a large face touches the large box
    // with its own edges, while none of the large box's edges touch the bar.
    for (const auto& [first, second] : {std::pair{a, b}, std::pair{b, a}}) {
        const std::array<glm::vec3, 8> corners = Corners(first);
        for (int i = 0; i < 8; ++i) {
            for (const int bit : {1, 2, 4}) {
                // Starting only from the corner whose bit is clear visits each of the 12 edges
                // once instead of from both ends.
                if ((i & bit) != 0) continue;
                // With radius zero the capsule is just the edge, so touching it adds no thickness
                // to the box.
                const Shape edge = Shape::Capsule(corners[static_cast<std::size_t>(i)],
                    corners[static_cast<std::size_t>(i | bit)], 0.0f);
                if (Overlaps(second, edge)) return true;
            }
        }
    }
    return false;
}

TEST(ShapeOverlap, BoxPairsAgreeWithAnEdgeByEdgeTestOnRandomBoxes)
{
    RandomShapes random(5);
    int overlapping = 0;
    int decided = 0;
    for (int i = 0; i < 4000; ++i) {
        const Shape a = random.Any(Shape::Kind::Box, 1.5f);
        const Shape b = random.Any(Shape::Kind::Box, 1.5f);
        const bool shrunkMeet = BoxesMeetByEdges(Offset(a, -1e-3f), Offset(b, -1e-3f));
        const bool grownMeet = BoxesMeetByEdges(Offset(a, 1e-3f), Offset(b, 1e-3f));
        // Boxes that meet when shrunk surely overlap, and boxes that stay apart when grown surely
        // do not. Where the two answers differ the boxes are close to touching, and rounding could
        // decide either way.
        if (shrunkMeet != grownMeet) continue;
        ++decided;
        overlapping += shrunkMeet ? 1 : 0;
        ASSERT_EQ(Overlaps(a, b), shrunkMeet) << "case " << i;
    }
    EXPECT_GT(decided, 3900);
    EXPECT_GT(overlapping, 500);
    // Together with the check above, this demands more than 500 pairs of each outcome.
    EXPECT_LT(overlapping, decided - 500);
}

// Boxes sharing a rotation meet exactly when they do in their common frame, where they are axis-aligned; all
// their edge pairs are parallel, so this also checks that near-zero cross-product axes never separate them.
TEST(ShapeOverlap, BoxesSharingARotationAgreeWithTheirCommonFrame)
{
    RandomShapes random(17);
    int overlapping = 0;
    for (int i = 0; i < 4000; ++i) {
        const glm::quat rotation = random.Rotation();
        const glm::vec3 extentsA{random.Uniform(0.01f, 3.0f), random.Uniform(0.01f, 3.0f), random.Uniform(0.01f, 3.0f)};
        const glm::vec3 extentsB{random.Uniform(0.01f, 3.0f), random.Uniform(0.01f, 3.0f), random.Uniform(0.01f, 3.0f)};
        const glm::vec3 offset = random.Point(5.0f);
        // The signed gap on each shared axis: centres 2 apart with half extents 1.5 and 1 give
        // -0.5, an overlap on that axis. The boxes meet only if all three are negative.
        const glm::vec3 reach = glm::abs(offset) - (extentsA + extentsB);
        // Skips pairs that nearly touch on some axis, where rounding in the turned frame could
        // flip the answer.
        if (glm::any(glm::lessThan(glm::abs(reach), glm::vec3(1e-3f)))) continue;
        const bool expected = glm::all(glm::lessThan(reach, glm::vec3(0.0f)));
        overlapping += expected ? 1 : 0;
        const glm::vec3 center = random.Point(10.0f);
        // The offset is measured in the shared frame, so it must be turned before it is added to
        // the world centre.
        ASSERT_EQ(Overlaps(Shape::Box(center, extentsA, rotation), Shape::Box(center + rotation * offset, extentsB, rotation)),
            expected)
            << "case " << i;
    }
    EXPECT_GT(overlapping, 500);
}

struct BoundsCase {
    const char* name;
    Shape shape;
    Aabb expected;
};

TEST(ShapeBounds, HoldTheShapeTightly)
{
    // The capsule's bounds are those of its end points widened by the radius: x from -1 to 1
    // becomes -1.5 to 1.5. A quarter turn about x swaps the y and z half extents, so {1, 2, 3}
    // reaches {1, 3, 2}.
    const BoundsCase cases[] = {
        {"sphere", Shape::Sphere({1, 2, 3}, 0.5f), {{0.5f, 1.5f, 2.5f}, {1.5f, 2.5f, 3.5f}}},
        {"capsule", Shape::Capsule({1, 0, 0}, {-1, 2, 0}, 0.5f), {{-1.5f, -0.5f, -0.5f}, {1.5f, 2.5f, 0.5f}}},
        {"box", Shape::Box({1, 1, 1}, {1, 2, 3}), {{0, -1, -2}, {2, 3, 4}}},
        {"turned box", Shape::Box({0, 0, 0}, {1, 1, 1}, EighthAboutZ), {{-Root2, -Root2, -1}, {Root2, Root2, 1}}},
        {"box turned a quarter", Shape::Box({0, 0, 0}, {1, 2, 3}, Turn(QuarterTurn, {1, 0, 0})), {{-1, -3, -2}, {1, 3, 2}}},
    };
    for (const BoundsCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Aabb bounds = WorldBounds(c.shape);
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_NEAR(bounds.min[axis], c.expected.min[axis], 1e-5f);
            EXPECT_NEAR(bounds.max[axis], c.expected.max[axis], 1e-5f);
        }
    }
}

TEST(ShapeBounds, OfRandomBoxesHoldEveryCornerAndTouchEachFace)
{
    RandomShapes random(13);
    for (int i = 0; i < 500; ++i) {
        const Shape box = random.Any(Shape::Kind::Box, 3.0f);
        const Aabb bounds = WorldBounds(box);
        // A box is convex, so its lowest and highest values on any axis occur at corners, and
        // eight points give its exact bounds.
        const std::array<glm::vec3, 8> corners = Corners(box);
        for (int axis = 0; axis < 3; ++axis) {
            // Starting from opposite infinities lets the first corner set both values.
            float low = Inf;
            float high = -Inf;
            for (const glm::vec3& corner : corners) {
                low = std::min(low, corner[axis]);
                high = std::max(high, corner[axis]);
            }
            // Comparing for near equality rejects bounds that are too loose as well as bounds that
            // cut off a corner.
            EXPECT_NEAR(bounds.min[axis], low, 1e-5f) << "case " << i;
            EXPECT_NEAR(bounds.max[axis], high, 1e-5f) << "case " << i;
        }
    }
}

} // namespace
} // namespace platform
