#pragma once

#include <string>

namespace platform {

/// "a, b, c" for an "expected one of" list: a range of names, or of objects with a `name` member.
template <typename Range>
std::string NameList(const Range& names)
{
    std::string list;
    for (const auto& entry : names) {
        if (!list.empty()) list += ", ";
        if constexpr (requires { entry.name; }) list += entry.name;
        else list += entry;
    }
    return list;
}

} // namespace platform
