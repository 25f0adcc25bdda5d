#pragma once

#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <random>

namespace loto::bench {

/// Seeded numbers for laying out a bench scene: a cube centred on the origin that gives each item placed in it
/// the same volume whatever their number, so a larger scene is a larger space, not a more crowded one.
class RandomPlacement {
public:
    /// A cube of `count` times `volumePerItem` cubic metres, and numbers drawn from `seed`.
    RandomPlacement(std::uint32_t seed, std::size_t count, float volumePerItem)
        : _random(seed), _half(0.5f * std::cbrt(volumePerItem * static_cast<float>(count)))
    {
    }

    /// Half the length of the cube's edge.
    [[nodiscard]] float Half() const { return _half; }
    /// A number drawn evenly from [low, high).
    float Uniform(float low, float high) { return std::uniform_real_distribution<float>(low, high)(_random); }
    /// A point drawn evenly from the cube.
    glm::vec3 Point() { return {Uniform(-_half, _half), Uniform(-_half, _half), Uniform(-_half, _half)}; }
    /// A unit direction, every one as likely.
    glm::vec3 Direction()
    {
        for (;;) {
            const glm::vec3 v{Uniform(-1, 1), Uniform(-1, 1), Uniform(-1, 1)};
            const float length = glm::length(v);
            if (length > 0.1f && length <= 1.0f) return v / length;
        }
    }

private:
    std::mt19937 _random;
    float _half;
};

} // namespace loto::bench
