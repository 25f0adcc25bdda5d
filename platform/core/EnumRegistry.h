#pragma once

#include "platform/core/EnumMember.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace platform {

/// Member names of the enumerations that content and log lines spell by name.
class EnumRegistry {
public:
    struct Member {
        std::string name;
        std::int64_t value;
    };

    /// Registers an enumeration's member table; registering again replaces it.
    template <typename E>
    static void Register(std::string_view typeName, std::span<const EnumMember<E>> members)
    {
        static_assert(std::is_enum_v<E>);
        Entry entry{std::string(typeName), {}};
        for (const auto& [name, value] : members)
            entry.members.push_back(Member{std::string(name), static_cast<std::int64_t>(value)});
        Table()[std::type_index(typeid(E))] = std::move(entry);
    }

    /// The member name of a value, or nullopt when the value has no member (or the type is unknown).
    [[nodiscard]] static std::optional<std::string_view> NameOf(std::type_index type, std::int64_t value);
    /// The value of a member name (exact spelling), or nullopt.
    [[nodiscard]] static std::optional<std::int64_t> ValueOf(std::type_index type, std::string_view name);
    /// The registered members, empty for an unknown type.
    [[nodiscard]] static const std::vector<Member>& Members(std::type_index type);
    /// The registered type name, or "" for an unknown type.
    [[nodiscard]] static std::string_view TypeName(std::type_index type);

private:
    struct Entry {
        std::string typeName;
        std::vector<Member> members;
    };
    static std::unordered_map<std::type_index, Entry>& Table();
};

} // namespace platform
