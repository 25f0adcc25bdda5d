#pragma once

// The kind of an authored field as the authoring tool names it, in the words of the content guide
// ("yes/no", "number", "list of text", "reference to AudioClip").

#include "platform/core/Color.h"
#include "platform/core/Ref.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

namespace platform {

template <typename T>
class TypeBuilder;
class Object;
class SceneEntity;

/// Names one kind of authored field; specialised beside each field codec that is not covered here.
template <typename M, typename Enable = void>
struct FieldKind;

namespace detail {
/// The registered name of a reflected type, or `fallback` when it is not registered.
[[nodiscard]] std::string RegisteredName(std::type_index type, const char* fallback);
/// "Name (Member, Member, ...)" of a registered enumeration.
[[nodiscard]] std::string EnumKind(std::type_index type);
} // namespace detail

template <>
struct FieldKind<bool> {
    static std::string Name() { return "yes/no"; }
};

template <typename I>
struct FieldKind<I, std::enable_if_t<std::is_integral_v<I> && !std::is_same_v<I, bool>>> {
    static std::string Name() { return "whole number"; }
};

template <typename F>
struct FieldKind<F, std::enable_if_t<std::is_floating_point_v<F>>> {
    static std::string Name() { return "number"; }
};

template <>
struct FieldKind<std::string> {
    static std::string Name() { return "text"; }
};

template <>
struct FieldKind<glm::vec2> {
    static std::string Name() { return "vector [x, y]"; }
};

template <>
struct FieldKind<glm::vec3> {
    static std::string Name() { return "vector [x, y, z]"; }
};

template <>
struct FieldKind<glm::vec4> {
    static std::string Name() { return "vector [x, y, z, w]"; }
};

template <>
struct FieldKind<glm::quat> {
    static std::string Name() { return "rotation"; }
};

template <>
struct FieldKind<Color> {
    static std::string Name() { return "colour"; }
};

template <typename E>
struct FieldKind<E, std::enable_if_t<std::is_enum_v<E>>> {
    static std::string Name() { return detail::EnumKind(typeid(E)); }
};

template <typename T>
struct FieldKind<Ref<T>> {
    static std::string Name()
    {
        if constexpr (std::is_same_v<T, SceneEntity>) return "reference to an entity";
        else return "reference to " + detail::RegisteredName(typeid(T), "an object");
    }
};

template <typename M>
struct FieldKind<std::vector<M>> {
    static std::string Name() { return "list of " + FieldKind<M>::Name(); }
};

/// Plain data structs registered with TypeRegistry::RegisterStruct: named by their registered name.
template <typename S>
struct FieldKind<S, std::enable_if_t<!std::is_base_of_v<Object, S> &&
                                     requires(TypeBuilder<S>& builder) { S::Reflect(builder); }>> {
    static std::string Name() { return detail::RegisteredName(typeid(S), "group of values"); }
};

} // namespace platform
