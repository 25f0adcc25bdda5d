/*
 * Sorts a command's arguments into a map keyed by option name in one pass from left to right, then
 * checks that the required names are present. The first problem found ends the parse. Afterwards
 * Get reads an absent option and a flag alike as empty text, so only Has tells them apart.
 */
#include "CommandOptions.h"

#include <algorithm>

namespace loto {

std::optional<CommandOptions> CommandOptions::Parse(std::span<const std::string> arguments,
                                                    std::initializer_list<std::string_view> required,
                                                    std::initializer_list<std::string_view> optional,
                                                    std::initializer_list<std::string_view> flags,
                                                    std::string& problem)
{
    auto listed = [](std::initializer_list<std::string_view> names, std::string_view key) {
        return std::find(names.begin(), names.end(), key) != names.end();
    };
    CommandOptions options;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& key = arguments[i];
        if (listed(flags, key)) {
            // Indexing inserts the key with empty text, and that entry is what makes Has return
            // true for the flag.
            options._values[key]; // a flag takes no value
            continue;
        }
        if (!listed(required, key) && !listed(optional, key)) {
            problem = "unexpected argument '" + key + "'";
            return std::nullopt;
        }
        if (++i >= arguments.size()) {
            problem = key + " needs a value";
            return std::nullopt;
        }
        // An option given twice keeps its last value.
        options._values[key] = arguments[i];
    }
    for (std::string_view name : required)
        if (!options.Has(name)) {
            problem = "missing " + std::string(name);
            return std::nullopt;
        }
    return options;
}

const std::string& CommandOptions::Get(std::string_view name) const
{
    // Static, so the reference returned for an absent name stays valid after the call.
    static const std::string none;
    auto it = _values.find(name);
    return it == _values.end() ? none : it->second;
}

std::string CommandOptions::ScenePath(std::string_view argument)
{
    constexpr std::string_view Ending = ".json";
    // Removes one ending only: "a.json.json" becomes "a.json".
    if (argument.ends_with(Ending)) argument.remove_suffix(Ending.size());
    return std::string(argument);
}

} // namespace loto
