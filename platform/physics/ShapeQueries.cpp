/*
 * Answers three geometric questions about world-space boxes, spheres and capsules: where a ray
 * first enters one, whether two share a point, and which axis-aligned box holds one. The public
 * functions at the end switch on the shape kind and hand over to a routine for that kind or pair.
 * Box tests work in a box's own axes, where its faces are plain coordinates, while round shapes
 * reduce to a distance from a centre or core segment compared with a radius. Overlap distances
 * stay squared to avoid roots, and their comparisons include equality so that touching counts. No
 * state is kept between calls.
 */
#include "platform/physics/ShapeQueries.h"

#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace platform {

namespace {

// Direction components below this are treated as parallel to a slab, so 1/d never overflows.
constexpr float ParallelLimit = 1e-20f;
// Pads the separating-axis projections so near-parallel edge pairs, whose cross product is almost zero,
// never report a false separation.
constexpr float AxisPadding = 1e-6f;

// Column i is the box's own axis i as a world direction; the columns are orthonormal only while
// the rotation is a unit quaternion.
glm::mat3 BoxAxes(const Shape& box) { return glm::mat3_cast(box.rotation); }

glm::vec3 ToBoxSpace(const glm::mat3& axes, const Shape& box, glm::vec3 point)
{
    // For orthonormal axes the transpose is the inverse, so this undoes the rotation without
    // changing lengths.
    return glm::transpose(axes) * (point - box.center);
}

float PointBoxDistanceSquared(glm::vec3 local, glm::vec3 halfExtents)
{
    // An axis on which the point lies between the faces contributes zero, so a point inside gives
    // 0. With half extents of 1, the point (3, 0, 0) has excess (2, 0, 0) and squared distance 4.
    const glm::vec3 excess = glm::max(glm::abs(local) - halfExtents, glm::vec3(0.0f));
    return glm::dot(excess, excess);
}

float PointSegmentDistanceSquared(glm::vec3 point, glm::vec3 a, glm::vec3 b)
{
    const glm::vec3 ab = b - a;
    const float lengthSquared = glm::dot(ab, ab);
    // Projects the point onto the line and clamps to the segment; a zero-length segment takes t =
    // 0, its single point, instead of dividing by zero.
    const float t = lengthSquared > 0.0f ? std::clamp(glm::dot(point - a, ab) / lengthSquared, 0.0f, 1.0f) : 0.0f;
    const glm::vec3 offset = point - (a + t * ab);
    return glm::dot(offset, offset);
}

// Finds the closest points p1 + s * d1 and p2 + t * d2 with s and t in [0, 1]. It solves for the
// infinite lines first and, when t has to be clamped, fits s again to the end point chosen.
// Zero-length segments are handled separately because a and e are divisors.
float SegmentSegmentDistanceSquared(glm::vec3 p1, glm::vec3 q1, glm::vec3 p2, glm::vec3 q2)
{
    const glm::vec3 d1 = q1 - p1;
    const glm::vec3 d2 = q2 - p2;
    const glm::vec3 r = p1 - p2;
    const float a = glm::dot(d1, d1);
    const float e = glm::dot(d2, d2);
    const float f = glm::dot(d2, r);
    float s = 0.0f;
    float t = 0.0f;
    if (a == 0.0f && e == 0.0f) return glm::dot(r, r);
    if (a == 0.0f) {
        t = std::clamp(f / e, 0.0f, 1.0f);
    } else {
        const float c = glm::dot(d1, r);
        if (e == 0.0f) {
            s = std::clamp(-c / a, 0.0f, 1.0f);
        } else {
            const float b = glm::dot(d1, d2);
            const float denominator = a * e - b * b;
            // Parallel segments have no unique closest pair; any s works once t is clamped and s refitted below.
            s = denominator > 1e-12f * a * e ? std::clamp((b * f - c * e) / denominator, 0.0f, 1.0f) : 0.0f;
            // The best t for the s just chosen. From (0,0,0)-(10,0,0) to (3,5,0)-(3,1,0), s is 0.3
            // and t is 20 / 16 = 1.25; t becomes 1, s is refitted to 30 / 100 = 0.3, and the
            // squared distance is 1.
            t = (b * s + f) / e;
            if (t < 0.0f) {
                t = 0.0f;
                s = std::clamp(-c / a, 0.0f, 1.0f);
            } else if (t > 1.0f) {
                t = 1.0f;
                s = std::clamp((b - c) / a, 0.0f, 1.0f);
            }
        }
    }
    const glm::vec3 offset = (p1 + s * d1) - (p2 + t * d2);
    return glm::dot(offset, offset);
}

// The squared distance from a box-space segment to the box is convex and piecewise quadratic in the segment
// parameter, with pieces split where a coordinate crosses a face plane; minimising each piece exactly and
// keeping the least gives the exact distance.
float SegmentBoxDistanceSquared(glm::vec3 p0, glm::vec3 p1, glm::vec3 halfExtents)
{
    const glm::vec3 e = p1 - p0;
    // Room for both ends plus two face crossings on each of three axes.
    std::array<float, 8> breaks{};
    std::size_t count = 0;
    breaks[count++] = 0.0f;
    for (int i = 0; i < 3; ++i) {
        // A coordinate that does not change crosses no face, and dividing by it must be avoided.
        if (e[i] == 0.0f) continue;
        for (const float plane : {-halfExtents[i], halfExtents[i]}) {
            const float t = (plane - p0[i]) / e[i];
            if (t > 0.0f && t < 1.0f) breaks[count++] = t;
        }
    }
    breaks[count++] = 1.0f;
    // The bound is already true; stating it lets GCC 12 see that std::sort stays on its short-range path (else
    // it reports a false -Warray-bounds inside the sort).
    std::sort(breaks.begin(), breaks.begin() + static_cast<std::ptrdiff_t>(std::min(count, breaks.size())));

    float best = PointBoxDistanceSquared(p0, halfExtents);
    for (std::size_t k = 0; k + 1 < count; ++k) {
        const float low = breaks[k];
        const float high = breaks[k + 1];
        // Within a piece no coordinate changes sides of a face, so testing the middle tells which
        // faces the whole piece lies beyond.
        const float middle = 0.5f * (low + high);
        float quadratic = 0.0f;
        float linear = 0.0f;
        for (int i = 0; i < 3; ++i) {
            const float x = p0[i] + middle * e[i];
            if (x > halfExtents[i]) {
                quadratic += e[i] * e[i];
                linear += e[i] * (p0[i] - halfExtents[i]);
            } else if (x < -halfExtents[i]) {
                quadratic += e[i] * e[i];
                linear += e[i] * (p0[i] + halfExtents[i]);
            }
        }
        // The minimum of quadratic * t * t + 2 * linear * t, kept inside the piece. A zero
        // quadratic means the distance is constant here, so the middle serves as well as any
        // point. For (-3,2,0)-(3,2,0) and half extents of 1, the piece from 1/3 to 2/3 is such a
        // case and gives 1.
        const float t = quadratic > 0.0f ? std::clamp(-linear / quadratic, low, high) : middle;
        best = std::min(best, PointBoxDistanceSquared(p0 + t * e, halfExtents));
    }
    return best;
}

// Solves t * t + 2 * b * t + c = 0, which relies on a unit direction. From (-5,0,0) along +x
// towards a unit sphere at the world origin, b is -5, c is 24, the discriminant is 1 and the hit
// is at 4.
std::optional<float> RaySphere(glm::vec3 origin, glm::vec3 direction, float maxDistance, glm::vec3 center, float radius)
{
    const glm::vec3 m = origin - center;
    const float c = glm::dot(m, m) - radius * radius;
    if (c <= 0.0f) return maxDistance >= 0.0f ? std::optional<float>(0.0f) : std::nullopt;
    const float b = glm::dot(m, direction);
    // The origin is outside by now, so a ray heading away from the centre cannot reach the sphere.
    if (b > 0.0f) return std::nullopt;
    const float discriminant = b * b - c;
    if (discriminant < 0.0f) return std::nullopt;
    const float t = std::max(-b - std::sqrt(discriminant), 0.0f);
    if (t > maxDistance) return std::nullopt;
    return t;
}

// Clips the ray against the three pairs of parallel faces and keeps the range of distances common
// to them. Rotation preserves length, so distances in box space are also world distances.
std::optional<float> RayBox(const Shape& box, glm::vec3 origin, glm::vec3 direction, float maxDistance)
{
    const glm::mat3 axes = BoxAxes(box);
    const glm::vec3 localOrigin = ToBoxSpace(axes, box, origin);
    const glm::vec3 localDirection = glm::transpose(axes) * direction;
    // Starting at 0 makes a ray from inside hit at 0, and starting the exit at maxDistance rejects
    // boxes farther away.
    float entry = 0.0f;
    float exit = maxDistance;
    for (int i = 0; i < 3; ++i) {
        const float h = box.halfExtents[i];
        if (std::abs(localDirection[i]) < ParallelLimit) {
            // Such a ray keeps its coordinate on this axis: outside the faces it misses, inside
            // them the axis sets no limit.
            if (std::abs(localOrigin[i]) > h) return std::nullopt;
            continue;
        }
        const float inverse = 1.0f / localDirection[i];
        float enter = (-h - localOrigin[i]) * inverse;
        float leave = (h - localOrigin[i]) * inverse;
        // A negative direction component meets the upper face first.
        if (enter > leave) std::swap(enter, leave);
        entry = std::max(entry, enter);
        exit = std::min(exit, leave);
        if (entry > exit) return std::nullopt;
    }
    return entry;
}

std::optional<float> RayCapsule(const Shape& capsule, glm::vec3 origin, glm::vec3 direction, float maxDistance)
{
    const float radius = capsule.radius;
    if (PointSegmentDistanceSquared(origin, capsule.pointA, capsule.pointB) <= radius * radius) {
        return maxDistance >= 0.0f ? std::optional<float>(0.0f) : std::nullopt;
    }
    // Starting outside, the ray enters through the side of the core cylinder or through one of the end spheres.
    float best = std::numeric_limits<float>::infinity();
    const glm::vec3 axis = capsule.pointB - capsule.pointA;
    const float length = glm::length(axis);
    if (length > 0.0f) {
        const glm::vec3 n = axis / length;
        const glm::vec3 m = origin - capsule.pointA;
        const float mAlong = glm::dot(m, n);
        const float dAlong = glm::dot(direction, n);
        const glm::vec3 mAcross = m - mAlong * n;
        const glm::vec3 dAcross = direction - dAlong * n;
        const float a = glm::dot(dAcross, dAcross);
        const float b = glm::dot(mAcross, dAcross);
        const float c = glm::dot(mAcross, mAcross) - radius * radius;
        const float discriminant = b * b - a * c;
        // A ray parallel to the axis has a = 0 and can enter only through an end sphere.
        if (a > 0.0f && discriminant >= 0.0f) {
            const float t = (-b - std::sqrt(discriminant)) / a;
            const float along = mAlong + t * dAlong;
            // The side counts only between the end points; beyond them the cylinder is not part of
            // the capsule. A negative t means the origin is already within the infinite cylinder,
            // leaving the end spheres to decide.
            if (t >= 0.0f && along >= 0.0f && along <= length) best = t;
        }
    }
    for (const glm::vec3 end : {capsule.pointA, capsule.pointB}) {
        // Passing best as the limit lets a sphere replace the hit only when it is no farther away.
        // Sphere surface buried in the cylinder does no harm, as the side is entered earlier.
        if (const auto t = RaySphere(origin, direction, best, end, radius)) best = *t;
    }
    // The infinity test is needed for an unlimited ray, where infinity > maxDistance would be
    // false and a miss would be returned as a hit.
    if (std::isinf(best) || best > maxDistance) return std::nullopt;
    return best;
}

// Two convex boxes are apart exactly when some axis separates their projections. The candidates
// are the three axes of each box and the nine cross products of their edges; the first that
// separates ends the test.
bool BoxBox(const Shape& a, const Shape& b)
{
    const glm::mat3 axesA = BoxAxes(a);
    const glm::mat3 axesB = BoxAxes(b);
    const glm::vec3& ea = a.halfExtents;
    const glm::vec3& eb = b.halfExtents;
    float r[3][3];
    float absR[3][3];
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            r[i][j] = glm::dot(axesA[i], axesB[j]);
            absR[i][j] = std::abs(r[i][j]) + AxisPadding;
        }
    }
    // The centre offset in a's axes, the frame in which r expresses b's axes.
    const glm::vec3 t = glm::transpose(axesA) * (b.center - a.center);

    for (int i = 0; i < 3; ++i) {
        const float rb = eb[0] * absR[i][0] + eb[1] * absR[i][1] + eb[2] * absR[i][2];
        // Unrotated boxes with half extents of 1 and centres 3 apart on x separate here, since 3
        // exceeds 1 + 1 plus the tiny padding.
        if (std::abs(t[i]) > ea[i] + rb) return false;
    }
    for (int j = 0; j < 3; ++j) {
        const float ra = ea[0] * absR[0][j] + ea[1] * absR[1][j] + ea[2] * absR[2][j];
        const float distance = t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j];
        if (std::abs(distance) > ra + eb[j]) return false;
    }
    for (int i = 0; i < 3; ++i) {
        const int i1 = (i + 1) % 3;
        const int i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            const int j1 = (j + 1) % 3;
            const int j2 = (j + 2) % 3;
            // The axis is a's axis i crossed with b's axis j, so the extents along i and j
            // themselves drop out. It is not normalised; the radii and the distance carry the same
            // factor, so the comparison still holds.
            const float ra = ea[i1] * absR[i2][j] + ea[i2] * absR[i1][j];
            const float rb = eb[j1] * absR[i][j2] + eb[j2] * absR[i][j1];
            const float distance = t[i2] * r[i1][j] - t[i1] * r[i2][j];
            if (std::abs(distance) > ra + rb) return false;
        }
    }
    return true;
}

bool BoxSphere(const Shape& box, const Shape& sphere)
{
    const glm::vec3 local = ToBoxSpace(BoxAxes(box), box, sphere.center);
    return PointBoxDistanceSquared(local, box.halfExtents) <= sphere.radius * sphere.radius;
}

bool BoxCapsule(const Shape& box, const Shape& capsule)
{
    const glm::mat3 axes = BoxAxes(box);
    const float distanceSquared = SegmentBoxDistanceSquared(
        ToBoxSpace(axes, box, capsule.pointA), ToBoxSpace(axes, box, capsule.pointB), box.halfExtents);
    // A capsule is its core segment thickened by the radius, so they meet when the segment comes
    // within the radius of the box.
    return distanceSquared <= capsule.radius * capsule.radius;
}

bool SphereSphere(const Shape& a, const Shape& b)
{
    const glm::vec3 offset = b.center - a.center;
    const float reach = a.radius + b.radius;
    return glm::dot(offset, offset) <= reach * reach;
}

bool SphereCapsule(const Shape& sphere, const Shape& capsule)
{
    // Adding the sphere's radius to the capsule's reduces the sphere to its centre point.
    const float reach = sphere.radius + capsule.radius;
    return PointSegmentDistanceSquared(sphere.center, capsule.pointA, capsule.pointB) <= reach * reach;
}

bool CapsuleCapsule(const Shape& a, const Shape& b)
{
    const float reach = a.radius + b.radius;
    return SegmentSegmentDistanceSquared(a.pointA, a.pointB, b.pointA, b.pointB) <= reach * reach;
}

} // namespace

std::optional<float> Raycast(const Shape& shape, glm::vec3 origin, glm::vec3 direction, float maxDistance)
{
    switch (shape.kind) {
    case Shape::Kind::Box: return RayBox(shape, origin, direction, maxDistance);
    case Shape::Kind::Sphere: return RaySphere(origin, direction, maxDistance, shape.center, shape.radius);
    case Shape::Kind::Capsule: return RayCapsule(shape, origin, direction, maxDistance);
    }
    return std::nullopt;
}

// The swap happens only for a strictly greater kind, so the function calls itself at most once: a
// capsule and a box become a box and a capsule and reach BoxCapsule.
bool Overlaps(const Shape& a, const Shape& b)
{
    using Kind = Shape::Kind;
    // Order the pair so each combination has one routine.
    if (static_cast<int>(a.kind) > static_cast<int>(b.kind)) return Overlaps(b, a);
    switch (a.kind) {
    case Kind::Box:
        switch (b.kind) {
        case Kind::Box: return BoxBox(a, b);
        case Kind::Sphere: return BoxSphere(a, b);
        case Kind::Capsule: return BoxCapsule(a, b);
        }
        break;
    // After the ordering b cannot be a box here, so anything but a sphere is a capsule.
    case Kind::Sphere: return b.kind == Kind::Sphere ? SphereSphere(a, b) : SphereCapsule(a, b);
    case Kind::Capsule: return CapsuleCapsule(a, b);
    }
    return false;
}

Aabb WorldBounds(const Shape& shape)
{
    switch (shape.kind) {
    case Shape::Kind::Box: {
        const glm::mat3 axes = BoxAxes(shape);
        const glm::mat3 absAxes(glm::abs(axes[0]), glm::abs(axes[1]), glm::abs(axes[2]));
        // Sums what each half edge contributes to each world axis. A box with half extents of 1
        // turned 45 degrees about z reaches about 0.707 + 0.707 = 1.414 along x.
        const glm::vec3 extent = absAxes * shape.halfExtents;
        return Aabb{shape.center - extent, shape.center + extent};
    }
    case Shape::Kind::Sphere: return Aabb{shape.center - glm::vec3(shape.radius), shape.center + glm::vec3(shape.radius)};
    case Shape::Kind::Capsule:
        return Aabb{glm::min(shape.pointA, shape.pointB) - glm::vec3(shape.radius),
            glm::max(shape.pointA, shape.pointB) + glm::vec3(shape.radius)};
    }
    return Aabb{};
}

} // namespace platform
