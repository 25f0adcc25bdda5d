/*
 * Advances through the scenario's actions, keeping its place in _next and _begun between calls so
 * that an unfinished action resumes with Continue instead of beginning again.
 */
#include "ScenarioRunner.h"

#include "platform/engine/Engine.h"

namespace loto::player {

void ScenarioRunner::RunDue(platform::Engine& engine)
{
    auto& actions = _scenario.Actions();
    while (_next < actions.size() && !engine.IsQuitRequested()) {
        ScenarioAction& action = *actions[_next];
        const bool finished = _begun ? action.Continue(engine) : action.Begin(engine);
        _begun = !finished;
        if (!finished) return;
        ++_next;
    }
}

} // namespace loto::player
