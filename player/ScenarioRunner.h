#pragma once

#include "Scenario.h"

#include <cstddef>

namespace platform {
class Engine;
}

namespace loto::player {

/// Plays a scenario between the frames of a launch: the first action begins right after the launch, each
/// later one on the frame the previous one finished.
class ScenarioRunner {
public:
    /// A runner at the scenario's first action.
    explicit ScenarioRunner(Scenario scenario) : _scenario(std::move(scenario)) {}

    /// Runs the actions due now (called after the launch and after each frame): continues the current one,
    /// then begins the next ones until one needs more frames, the application quits or none is left.
    void RunDue(platform::Engine& engine);
    /// True once every action has finished.
    [[nodiscard]] bool IsFinished() const { return _next == _scenario.ActionCount(); }

private:
    Scenario _scenario;
    std::size_t _next = 0; // the current action, or the end
    bool _begun = false;   // the current action has begun
};

} // namespace loto::player
