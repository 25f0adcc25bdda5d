#pragma once

#include "ScenarioAction.h"

#include "platform/content/ContentError.h"

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace loto::player {

/// A scripted trainee: {"actions": [...]}, actions run in order, each on the frame the previous one finished.
class Scenario {
public:
    /// The scenario of a file's text, or the first fault in it (JSON, an unknown verb, a missing or bad field).
    [[nodiscard]] static std::variant<Scenario, platform::ContentError> Read(std::string_view text, std::string fileName);
    /// The scenario of a file, or the one line saying what is wrong with it.
    [[nodiscard]] static std::variant<Scenario, std::string> Load(const std::filesystem::path& file);

    /// The actions in file order.
    [[nodiscard]] std::vector<std::unique_ptr<ScenarioAction>>& Actions() { return _actions; }
    /// Number of actions.
    [[nodiscard]] std::size_t ActionCount() const { return _actions.size(); }

private:
    std::vector<std::unique_ptr<ScenarioAction>> _actions;
};

} // namespace loto::player
