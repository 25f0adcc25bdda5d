#pragma once

namespace platform {

/// The running engine's XR eye textures: the resolution scale asked for and the size that results.
///
/// Without an engine the setter does nothing and the getters read 1 and 0 × 0.
class XREyeTexture {
public:
    /// Asks for eye textures of `scale` times the display's base size; the value is passed on unclamped.
    static void SetResolutionScale(float scale);
    [[nodiscard]] static float ResolutionScale();
    /// Eye-texture width in pixels, reflecting the scale at once.
    [[nodiscard]] static int Width();
    /// Eye-texture height in pixels, reflecting the scale at once.
    [[nodiscard]] static int Height();
};

} // namespace platform
