#pragma once

#include <chrono>

namespace platform {

/// The source of real time in seconds; the engine advances it by each frame step.
class Clock {
public:
    virtual ~Clock() = default;
    /// Seconds since the clock began.
    [[nodiscard]] virtual double Now() const = 0;
    /// Called by each frame step with its unscaled duration.
    virtual void Advance(double seconds) = 0;
};

/// A virtual clock: time moves only by frame steps, so runs are deterministic.
class ManualClock final : public Clock {
public:
    [[nodiscard]] double Now() const override { return _now; }
    void Advance(double seconds) override { _now += seconds; }

private:
    double _now = 0.0;
};

/// The wall clock, for a player paced in real time; frame steps do not move it.
class WallClock final : public Clock {
public:
    [[nodiscard]] double Now() const override
    {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - _start).count();
    }
    void Advance(double) override {}

private:
    std::chrono::steady_clock::time_point _start = std::chrono::steady_clock::now();
};

} // namespace platform
