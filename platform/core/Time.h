#pragma once

#include <cstdint>

namespace platform {

/// Time of the running engine: game time is scaled (time scale 0 stands it still), real time is not.
class Time {
public:
    /// Scaled seconds since the launch began.
    [[nodiscard]] static double GameTime();
    /// Scaled duration of the current frame.
    [[nodiscard]] static float DeltaTime();
    /// Unscaled seconds from the engine's clock.
    [[nodiscard]] static double RealTime();
    [[nodiscard]] static float TimeScale();
    static void SetTimeScale(float scale);
    /// Number of frame steps taken.
    [[nodiscard]] static std::uint64_t FrameCount();
};

} // namespace platform
