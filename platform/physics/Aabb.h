#pragma once

#include <glm/common.hpp>
#include <glm/vec3.hpp>

namespace platform {

/// An axis-aligned box in world space, closed on all sides; valid when min <= max on every axis.
struct Aabb {
    glm::vec3 min{0.0f};
    glm::vec3 max{0.0f};

    /// The smallest box holding both boxes.
    [[nodiscard]] static Aabb Union(const Aabb& a, const Aabb& b)
    {
        return Aabb{glm::min(a.min, b.min), glm::max(a.max, b.max)};
    }

    /// True when the boxes share at least one point; touching faces count.
    [[nodiscard]] bool Overlaps(const Aabb& other) const
    {
        return min.x <= other.max.x && other.min.x <= max.x && min.y <= other.max.y && other.min.y <= max.y
            && min.z <= other.max.z && other.min.z <= max.z;
    }

    /// True when the other box lies wholly inside this one (shared faces allowed).
    [[nodiscard]] bool Contains(const Aabb& other) const
    {
        return min.x <= other.min.x && min.y <= other.min.y && min.z <= other.min.z && other.max.x <= max.x
            && other.max.y <= max.y && other.max.z <= max.z;
    }

    /// This box grown by margin on every side.
    [[nodiscard]] Aabb Expanded(float margin) const { return Aabb{min - glm::vec3(margin), max + glm::vec3(margin)}; }

    /// The total area of the six faces; the cost measure of a bounding volume tree.
    [[nodiscard]] float SurfaceArea() const
    {
        const glm::vec3 size = max - min;
        return 2.0f * (size.x * size.y + size.y * size.z + size.z * size.x);
    }

    friend bool operator==(const Aabb&, const Aabb&) = default;
};

} // namespace platform
