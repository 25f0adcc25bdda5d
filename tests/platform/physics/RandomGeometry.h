#pragma once

#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

#include <cstddef>
#include <random>

namespace loto::test {

/// Numbers, points and directions drawn from a fixed seed, for tests that check shapes and queries on many
/// random cases.
class RandomGeometry {
public:
    explicit RandomGeometry(unsigned seed) : _engine(seed) {}

    /// A number drawn evenly from [low, high).
    float Uniform(float low, float high) { return std::uniform_real_distribution<float>(low, high)(_engine); }
    /// A point drawn evenly from the cube that reaches `extent` from the origin along each axis.
    glm::vec3 Point(float extent) { return {Uniform(-extent, extent), Uniform(-extent, extent), Uniform(-extent, extent)}; }
    /// A unit direction, every one as likely.
    glm::vec3 Direction()
    {
        for (;;) {
            const glm::vec3 v = Point(1.0f);
            const float length = glm::length(v);
            if (length > 0.1f && length <= 1.0f) return v / length;
        }
    }
    /// A whole number drawn evenly from [0, count); count must not be 0.
    std::size_t Index(std::size_t count) { return std::uniform_int_distribution<std::size_t>(0, count - 1)(_engine); }

private:
    std::mt19937 _engine;
};

} // namespace loto::test
