#pragma once

#include <string>

namespace platform {

/// The three launch moments of run-at-load hooks, in the order they run.
enum class HookMoment {
    Registration,     ///< the earliest start-up moment, before anything else
    BeforeFirstScene, ///< after registration, before the first scene loads
    AfterFirstScene,  ///< after the first scene's creation calls, before the first frame
};

/// A static function run once per launch at one moment.
struct RunAtLoadHook {
    HookMoment moment;
    void (*function)();
    std::string name; ///< for diagnostics, e.g. "MissionManager.ResetStatics"
};

} // namespace platform
