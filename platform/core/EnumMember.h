#pragma once

#include <string_view>

namespace platform {

/// One member of an enumeration as content and log lines spell it. Each enumeration that content names
/// keeps a table of these next to its declaration, in declaration order: reflection registers it and tests
/// read it, so the names are written once.
template <typename E>
struct EnumMember {
    std::string_view name;
    E value;
};

} // namespace platform
