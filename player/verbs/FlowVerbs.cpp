/*
 * Builds two scenario actions: one holds the run until game time reaches an end mark, the other
 * requests the application's quit. Begin and Continue return true once the action is over.
 */
#include "verbs/FlowVerbs.h"

#include "ActionFields.h"
#include "ScenarioAction.h"

#include "platform/core/Application.h"
#include "platform/engine/Engine.h"

namespace loto::player {

namespace {

class WaitAction final : public ScenarioAction {
public:
    explicit WaitAction(double seconds) : _seconds(seconds) {}

    bool Begin(platform::Engine& engine) override
    {
        // The end is fixed at Begin, not at reading: 1.5 seconds begun at game time 10.0 end in
        // the first frame at 11.5 or later.
        _until = engine.GameTime() + _seconds;
        return Continue(engine);
    }
    // The same test as a routine's wait for seconds: the first frame whose game time reaches the end.
    bool Continue(platform::Engine& engine) override { return engine.GameTime() >= _until; }

private:
    double _seconds;
    double _until = 0.0;
};

class QuitAction final : public ScenarioAction {
public:
    bool Begin(platform::Engine&) override
    {
        platform::Application::Quit();
        return true;
    }
};

} // namespace

std::unique_ptr<ScenarioAction> ReadWait(ActionFields& fields)
{
    const std::optional<double> seconds = fields.Number("seconds");
    if (seconds && *seconds < 0.0) fields.Error(*fields.Optional("seconds"), "expected seconds of zero or more");
    // No number counts as zero, and such a wait ends within Begin.
    return std::make_unique<WaitAction>(seconds.value_or(0.0));
}

std::unique_ptr<ScenarioAction> ReadQuit(ActionFields&) { return std::make_unique<QuitAction>(); }

} // namespace loto::player
