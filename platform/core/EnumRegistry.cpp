/*
 * Translates between enumeration values and member names through one table keyed by type, which
 * Register fills. Lookups scan a type's members in registration order, so when two members share a
 * value the first one registered gives the name.
 */
#include "platform/core/EnumRegistry.h"

namespace platform {

std::unordered_map<std::type_index, EnumRegistry::Entry>& EnumRegistry::Table()
{
    // A function-local static is built on first use, so Register may already run during static
    // initialisation of other source files.
    static std::unordered_map<std::type_index, Entry> table;
    return table;
}

// The returned view points into the table and stays valid until the same type is registered again.
std::optional<std::string_view> EnumRegistry::NameOf(std::type_index type, std::int64_t value)
{
    auto it = Table().find(type);
    if (it == Table().end()) return std::nullopt;
    for (const Member& member : it->second.members)
        if (member.value == value) return std::string_view(member.name);
    return std::nullopt;
}

std::optional<std::int64_t> EnumRegistry::ValueOf(std::type_index type, std::string_view name)
{
    auto it = Table().find(type);
    if (it == Table().end()) return std::nullopt;
    for (const Member& member : it->second.members)
        if (member.name == name) return member.value;
    return std::nullopt;
}

const std::vector<EnumRegistry::Member>& EnumRegistry::Members(std::type_index type)
{
    static const std::vector<Member> none;
    auto it = Table().find(type);
    return it == Table().end() ? none : it->second.members;
}

std::string_view EnumRegistry::TypeName(std::type_index type)
{
    auto it = Table().find(type);
    return it == Table().end() ? std::string_view() : std::string_view(it->second.typeName);
}

} // namespace platform
