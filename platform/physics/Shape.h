#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <cstdint>

namespace platform {

/// A collision shape placed in world space: an oriented box, a sphere or a capsule; each kind reads only its own fields.
struct Shape {
    /// Which solid the shape is.
    enum class Kind : std::uint8_t { Box, Sphere, Capsule };

    Kind kind = Kind::Sphere;
    /// Box and sphere: the centre.
    glm::vec3 center{0.0f};
    /// Box: half the edge lengths along the box's own axes, each >= 0.
    glm::vec3 halfExtents{0.0f};
    /// Box: the unit quaternion turning the box's axes into world axes.
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    /// Capsule: the end points of the core segment.
    glm::vec3 pointA{0.0f};
    glm::vec3 pointB{0.0f};
    /// Sphere and capsule: the radius, >= 0.
    float radius = 0.0f;

    friend bool operator==(const Shape&, const Shape&) = default;

    /// An oriented box; rotation must be a unit quaternion.
    [[nodiscard]] static Shape Box(glm::vec3 center, glm::vec3 halfExtents, glm::quat rotation = {1.0f, 0.0f, 0.0f, 0.0f})
    {
        Shape shape;
        shape.kind = Kind::Box;
        shape.center = center;
        shape.halfExtents = halfExtents;
        shape.rotation = rotation;
        return shape;
    }

    /// A sphere.
    [[nodiscard]] static Shape Sphere(glm::vec3 center, float radius)
    {
        Shape shape;
        shape.kind = Kind::Sphere;
        shape.center = center;
        shape.radius = radius;
        return shape;
    }

    /// All points within radius of the segment from a to b; a == b gives a sphere.
    [[nodiscard]] static Shape Capsule(glm::vec3 a, glm::vec3 b, float radius)
    {
        Shape shape;
        shape.kind = Kind::Capsule;
        shape.pointA = a;
        shape.pointB = b;
        shape.radius = radius;
        return shape;
    }
};

} // namespace platform
