#pragma once

#include <cstdint>

namespace platform {

/// Identity of an engine object: a registry slot and the generation it had; a zeroed id is unset.
struct ObjectId {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;

    /// True when this id was ever given to an object.
    [[nodiscard]] constexpr bool IsSet() const { return index != 0; }
    friend constexpr bool operator==(ObjectId, ObjectId) = default;
};

} // namespace platform
