#pragma once

#include <memory>

namespace loto::player {

class ActionFields;
class ScenarioAction;

/// {"do": "load", "group": "MainMenu"}: the scene manager loads that scene group; the action ends when the
/// group has loaded (or its load has ended otherwise).
std::unique_ptr<ScenarioAction> ReadLoad(ActionFields& fields);

} // namespace loto::player
