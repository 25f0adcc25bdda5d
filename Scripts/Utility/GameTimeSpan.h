#pragma once

/// The game time that has to pass for an authored span of `seconds`.
///
/// Game time sums the frames' single-precision steps, so a whole number of frames that makes up the span
/// (27 frames of 1/90 s for 0.3 s) can add up to a few rounding errors less than the span. Shortening the
/// span by a millionth of itself, far less than a frame and far more than those errors, lets them count.
/// Cooldowns compare `now >= last + GameTimeSpan(cooldown)`; waits wait `GameTimeSpan(delay)`.
[[nodiscard]] constexpr double GameTimeSpan(float seconds) { return static_cast<double>(seconds) * (1.0 - 1e-6); }
