#pragma once

#include <initializer_list>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace loto {

/// The `--name value` options of one loto-author command.
class CommandOptions {
public:
    /// The options after the command word, or nullopt with `problem` set ("unexpected argument '--x'",
    /// "--scene needs a value", "missing --scene") when one is unknown, lacks its value or a required one
    /// is absent. `flags` are options that take no value.
    [[nodiscard]] static std::optional<CommandOptions> Parse(std::span<const std::string> arguments,
                                                             std::initializer_list<std::string_view> required,
                                                             std::initializer_list<std::string_view> optional,
                                                             std::initializer_list<std::string_view> flags,
                                                             std::string& problem);

    /// The value of an option that was given ("" for one that was not, and for a flag).
    [[nodiscard]] const std::string& Get(std::string_view name) const;
    [[nodiscard]] bool Has(std::string_view name) const { return _values.contains(name); }

    /// A scene's content path as an author may type it: a trailing ".json" is dropped.
    [[nodiscard]] static std::string ScenePath(std::string_view argument);

private:
    std::map<std::string, std::string, std::less<>> _values;
};

} // namespace loto
