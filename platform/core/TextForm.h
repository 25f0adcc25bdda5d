#pragma once

// The engine's text forms, as log lines and scenario output show values:
//   booleans        "True" / "False"
//   integers        decimal
//   floats          shortest form that reads back to the same value ("0.1", "1.5", "2", "1e-07")
//   vectors         "(x, y, z)" with each component as a float
//   rotations       "(x, y, z, w)"
//   colours         "RGBA(r, g, b, a)"
//   enum values     the member name, or the number when the value has no member
//   objects         Object::ToText(); an absent object is empty text

#include "platform/core/Color.h"
#include "platform/core/EnumRegistry.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <string>
#include <type_traits>

namespace platform {

class Object;

[[nodiscard]] std::string ToText(bool value);
[[nodiscard]] std::string ToText(int value);
[[nodiscard]] std::string ToText(long value);
[[nodiscard]] std::string ToText(long long value);
[[nodiscard]] std::string ToText(unsigned value);
[[nodiscard]] std::string ToText(unsigned long value);
[[nodiscard]] std::string ToText(float value);
[[nodiscard]] std::string ToText(double value);
[[nodiscard]] std::string ToText(glm::vec2 value);
[[nodiscard]] std::string ToText(glm::vec3 value);
[[nodiscard]] std::string ToText(glm::vec4 value);
[[nodiscard]] std::string ToText(glm::quat value);
[[nodiscard]] std::string ToText(Color value);
[[nodiscard]] std::string ToText(const Object* object);

template <typename E>
    requires std::is_enum_v<E>
[[nodiscard]] std::string ToText(E value)
{
    const auto number = static_cast<std::int64_t>(value);
    if (auto name = EnumRegistry::NameOf(typeid(E), number)) return std::string(*name);
    return ToText(static_cast<long long>(number));
}

} // namespace platform
