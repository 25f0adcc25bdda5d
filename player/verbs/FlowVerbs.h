#pragma once

#include <memory>

namespace loto::player {

class ActionFields;
class ScenarioAction;

/// {"do": "wait", "seconds": 1.5}: frames run until that much game time has passed since the action began.
std::unique_ptr<ScenarioAction> ReadWait(ActionFields& fields);
/// {"do": "quit"}: asks the application to quit; the run ends without another frame.
std::unique_ptr<ScenarioAction> ReadQuit(ActionFields& fields);

} // namespace loto::player
