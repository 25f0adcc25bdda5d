#pragma once

#include <string>

namespace platform {
class ReflectedType;
}

namespace loto {

/// What `loto-author describe` prints for a registered type: its kind, each field in declaration order with
/// its kind, default, and the heading, tooltip, slider and unit the authoring tool shows for it, then the
/// components the type requires, its commands, its creation-menu entry and whether it draws when selected.
class TypeDescription {
public:
    [[nodiscard]] static std::string Text(const platform::ReflectedType& type);
};

} // namespace loto
