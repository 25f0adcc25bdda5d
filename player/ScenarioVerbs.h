#pragma once

#include <memory>
#include <span>
#include <string_view>

namespace loto::player {

class ActionFields;
class ScenarioAction;

/// Reads one action of a verb from its fields; errors are recorded in the fields (the result is then ignored).
using ActionReader = std::unique_ptr<ScenarioAction> (*)(ActionFields& fields);

/// A scenario verb: the "do" name and the reader of its actions.
struct ScenarioVerb {
    std::string_view name; ///< what "do" says
    ActionReader read;     ///< reads one action of the verb
};

/// Every verb a scenario may use, in the order the table lists them.
[[nodiscard]] std::span<const ScenarioVerb> ScenarioVerbs();

} // namespace loto::player
