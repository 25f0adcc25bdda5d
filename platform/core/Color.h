#pragma once

namespace platform {

/// A colour of four float channels from 0 to 1 (values beyond are kept, not clamped).
struct Color {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 1.0f;

    friend constexpr bool operator==(const Color&, const Color&) = default;
};

} // namespace platform
