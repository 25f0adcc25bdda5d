#pragma once

// How each kind of authored field is read from content, written back and followed through a copy.
//
// Content forms: bool true/false; integers as integer literals (checked against the field's range);
// floats as numbers; text as strings; vectors as [x, y(, z(, w))]; rotations as [x, y, z] Euler angles
// in degrees or [x, y, z, w] quaternions; colours as [r, g, b(, a)]; enums as a member name; lists as
// arrays; references as "#id" (an entity or component of the same file; an entity id for a component
// field means that entity's first component of the field's type), "@path" (an asset or template) or null;
// plain data structs as objects of their registered fields.

#include "platform/content/JsonNode.h"
#include "platform/core/AuthoredEvent.h"
#include "platform/core/Color.h"
#include "platform/core/EnumRegistry.h"
#include "platform/core/FieldCodecFwd.h"
#include "platform/core/NameList.h"
#include "platform/core/NearestName.h"
#include "platform/core/ReadContext.h"
#include "platform/core/ReflectedType.h"
#include "platform/core/Ref.h"
#include "platform/core/Rotation.h"
#include "platform/core/SceneEntity.h"
#include "platform/core/TypeRegistry.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <type_traits>
#include <vector>

namespace platform {


namespace detail {

inline std::string Found(const JsonNode& node) { return std::string(", found ") + std::string(node.KindName()); }

/// The number as a float of type F; false, with one error line, when it lies beyond F's range (1e40 for a
/// float would read as infinity).
template <typename F>
bool ReadFinite(const JsonNode& node, ReadContext& context, F& out)
{
    const auto value = static_cast<F>(node.AsDouble());
    if (!std::isfinite(value)) {
        char text[32];
        const auto written = std::to_chars(text, text + sizeof text, node.AsDouble());
        context.Error(node, "value " + std::string(text, written.ptr) + " is out of range for this number field");
        return false;
    }
    out = value;
    return true;
}

/// Each member of an object into the field of that name of `type` at `address`; a member that names no
/// field gives one error line, with the nearest field name when one is near.
inline void ReadMembers(const ReflectedType& type, void* address, const JsonNode& object, ReadContext& context)
{
    for (const auto& [key, value] : object.Members()) {
        if (const FieldInfo* field = type.FindField(key)) field->read(address, value, context);
        else
            context.Error(value, "unknown field '" + key + "' of " + type.Name() +
                                     NearestName(key).ConsiderAll(type.Fields()).Suggestion());
    }
}

template <int N>
bool ReadFloats(const JsonNode& node, ReadContext& context, float (&out)[N], int minimum, const char* what)
{
    const auto items = node.Items();
    if (!node.IsArray() || static_cast<int>(items.size()) < minimum || static_cast<int>(items.size()) > N) {
        context.Error(node, std::string("expected ") + what + (node.IsArray() ? "" : Found(node)));
        return false;
    }
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (!items[i].IsNumber()) {
            context.Error(items[i], std::string("expected a number in ") + what + Found(items[i]));
            return false;
        }
        if (!ReadFinite(items[i], context, out[i])) return false;
    }
    return true;
}

inline JsonNode FloatArray(std::initializer_list<float> values)
{
    JsonNode array = JsonNode::MakeArray();
    for (float value : values) array.Push(JsonNode(static_cast<double>(value)));
    return array;
}

} // namespace detail

template <>
struct FieldCodec<bool> {
    static void Read(const JsonNode& node, ReadContext& context, bool& out)
    {
        if (!node.IsBool()) return context.Error(node, "expected true or false" + detail::Found(node));
        out = node.AsBool();
    }
    static JsonNode Write(const bool& value, WriteContext&) { return JsonNode(value); }
};

template <typename I>
struct FieldCodec<I, std::enable_if_t<std::is_integral_v<I> && !std::is_same_v<I, bool>>> {
    static void Read(const JsonNode& node, ReadContext& context, I& out)
    {
        if (!node.IsInteger()) return context.Error(node, "expected an integer" + detail::Found(node));
        const std::int64_t value = node.AsInt();
        if (value < static_cast<std::int64_t>(std::numeric_limits<I>::min()) ||
            value > static_cast<std::int64_t>(std::numeric_limits<I>::max()))
            return context.Error(node, "value " + std::to_string(value) + " is out of range for this integer field");
        out = static_cast<I>(value);
    }
    static JsonNode Write(const I& value, WriteContext&) { return JsonNode(static_cast<std::int64_t>(value)); }
};

template <typename F>
struct FieldCodec<F, std::enable_if_t<std::is_floating_point_v<F>>> {
    static void Read(const JsonNode& node, ReadContext& context, F& out)
    {
        if (!node.IsNumber()) return context.Error(node, "expected a number" + detail::Found(node));
        detail::ReadFinite(node, context, out);
    }
    static JsonNode Write(const F& value, WriteContext&) { return JsonNode(static_cast<double>(value)); }
};

template <>
struct FieldCodec<std::string> {
    static void Read(const JsonNode& node, ReadContext& context, std::string& out)
    {
        if (!node.IsString()) return context.Error(node, "expected text" + detail::Found(node));
        out = std::string(node.AsString());
    }
    static JsonNode Write(const std::string& value, WriteContext&) { return JsonNode(value); }
};

template <>
struct FieldCodec<glm::vec2> {
    static void Read(const JsonNode& node, ReadContext& context, glm::vec2& out)
    {
        float v[2]{};
        if (detail::ReadFloats(node, context, v, 2, "a vector [x, y]")) out = {v[0], v[1]};
    }
    static JsonNode Write(const glm::vec2& value, WriteContext&) { return detail::FloatArray({value.x, value.y}); }
};

template <>
struct FieldCodec<glm::vec3> {
    static void Read(const JsonNode& node, ReadContext& context, glm::vec3& out)
    {
        float v[3]{};
        if (detail::ReadFloats(node, context, v, 3, "a vector [x, y, z]")) out = {v[0], v[1], v[2]};
    }
    static JsonNode Write(const glm::vec3& value, WriteContext&)
    {
        return detail::FloatArray({value.x, value.y, value.z});
    }
};

template <>
struct FieldCodec<glm::vec4> {
    static void Read(const JsonNode& node, ReadContext& context, glm::vec4& out)
    {
        float v[4]{};
        if (detail::ReadFloats(node, context, v, 4, "a vector [x, y, z, w]")) out = {v[0], v[1], v[2], v[3]};
    }
    static JsonNode Write(const glm::vec4& value, WriteContext&)
    {
        return detail::FloatArray({value.x, value.y, value.z, value.w});
    }
};

template <>
struct FieldCodec<glm::quat> {
    static void Read(const JsonNode& node, ReadContext& context, glm::quat& out)
    {
        float v[4]{};
        if (!detail::ReadFloats(node, context, v, 3, "a rotation: Euler degrees [x, y, z] or a quaternion [x, y, z, w]"))
            return;
        if (node.Items().size() == 3) out = glm::quat(glm::radians(glm::vec3(v[0], v[1], v[2])));
        else out = NormalizedRotation(glm::quat(v[3], v[0], v[1], v[2]));
    }
    static JsonNode Write(const glm::quat& value, WriteContext&)
    {
        return detail::FloatArray({value.x, value.y, value.z, value.w});
    }
};

template <>
struct FieldCodec<Color> {
    static void Read(const JsonNode& node, ReadContext& context, Color& out)
    {
        float v[4]{0, 0, 0, 1};
        if (detail::ReadFloats(node, context, v, 3, "a colour [r, g, b] or [r, g, b, a]")) out = {v[0], v[1], v[2], v[3]};
    }
    static JsonNode Write(const Color& value, WriteContext&) { return detail::FloatArray({value.r, value.g, value.b, value.a}); }
};

template <typename E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
    static void Read(const JsonNode& node, ReadContext& context, E& out)
    {
        const std::string_view typeName = EnumRegistry::TypeName(typeid(E));
        if (!node.IsString())
            return context.Error(node, "expected a member name of " + std::string(typeName) + detail::Found(node));
        if (auto value = EnumRegistry::ValueOf(typeid(E), node.AsString())) {
            out = static_cast<E>(*value);
            return;
        }
        context.Error(node, "'" + std::string(node.AsString()) + "' is not a member of " + std::string(typeName) +
                                " (expected one of: " + NameList(EnumRegistry::Members(typeid(E))) + ")" +
                                NearestName(node.AsString()).ConsiderAll(EnumRegistry::Members(typeid(E))).Suggestion());
    }
    static JsonNode Write(const E& value, WriteContext&)
    {
        if (auto name = EnumRegistry::NameOf(typeid(E), static_cast<std::int64_t>(value))) return JsonNode(std::string(*name));
        return JsonNode(static_cast<std::int64_t>(value));
    }
};

template <typename T>
struct FieldCodec<Ref<T>> {
    static void Read(const JsonNode& node, ReadContext& context, Ref<T>& out)
    {
        if (node.IsNull()) {
            out = nullptr;
            return;
        }
        if (!node.IsString()) return context.Error(node, "expected a reference \"#id\" or \"@path\"" + detail::Found(node));
        const ReflectedType* type = TypeRegistry::Find(typeid(T));
        context.DeferReference(
            node,
            [&out](Object* object) {
                if (auto* typed = dynamic_cast<T*>(object)) {
                    out = typed;
                    return true;
                }
                if constexpr (std::is_base_of_v<Component, T>) {
                    if (auto* entity = dynamic_cast<SceneEntity*>(object))
                        if (T* component = entity->GetComponent<T>()) {
                            out = component;
                            return true;
                        }
                }
                return false;
            },
            type ? type->Name() : std::string(std::is_same_v<T, SceneEntity> ? "an entity" : "an object of the field's type"));
    }
    static JsonNode Write(const Ref<T>& value, WriteContext& context)
    {
        T* object = value.Get();
        return object ? JsonNode(context.ReferenceText(*object)) : JsonNode();
    }
    static void Remap(Ref<T>& value, const ReferenceMap& map)
    {
        if (T* object = value.Get())
            if (Object* copy = map(object))
                if (auto* typed = dynamic_cast<T*>(copy)) value = typed;
    }
};

template <typename M>
struct FieldCodec<std::vector<M>> {
    static void Read(const JsonNode& node, ReadContext& context, std::vector<M>& out)
    {
        if (!node.IsArray()) return context.Error(node, "expected an array" + detail::Found(node));
        const auto items = node.Items();
        out.assign(items.size(), M{}); // sized first: deferred references keep the address of each element
        for (std::size_t i = 0; i < items.size(); ++i) FieldCodec<M>::Read(items[i], context, out[i]);
    }
    static JsonNode Write(const std::vector<M>& values, WriteContext& context)
    {
        JsonNode array = JsonNode::MakeArray();
        for (const M& value : values) array.Push(FieldCodec<M>::Write(value, context));
        return array;
    }
    static void Remap(std::vector<M>& values, const ReferenceMap& map)
    {
        if constexpr (requires(M& m) { FieldCodec<M>::Remap(m, map); })
            for (M& value : values) FieldCodec<M>::Remap(value, map);
    }
};

/// Plain data structs registered with TypeRegistry::RegisterStruct.
template <typename S>
struct FieldCodec<S, std::enable_if_t<!std::is_base_of_v<Object, S> &&
                                      requires(TypeBuilder<S>& builder) { S::Reflect(builder); }>> {
    static void Read(const JsonNode& node, ReadContext& context, S& out)
    {
        const ReflectedType& type = *TypeRegistry::Find(typeid(S));
        if (!node.IsObject()) return context.Error(node, "expected an object of " + type.Name() + detail::Found(node));
        detail::ReadMembers(type, &out, node, context);
    }
    static JsonNode Write(const S& value, WriteContext& context)
    {
        const ReflectedType& type = *TypeRegistry::Find(typeid(S));
        JsonNode object = JsonNode::MakeObject();
        for (const FieldInfo& field : type.Fields()) object.Add(field.name, field.write(&value, context));
        return object;
    }
    static void Remap(S& value, const ReferenceMap& map)
    {
        const ReflectedType& type = *TypeRegistry::Find(typeid(S));
        for (const FieldInfo& field : type.Fields())
            if (field.remap) field.remap(&value, map);
    }
};

/// Content form of an event: an array of {"target": "#id", "method": "Name", "argument": value}; the
/// target is a component, or an entity whose first component with that method is taken.
template <typename... Args>
struct FieldCodec<AuthoredEvent<Args...>> {
    using Event = AuthoredEvent<Args...>;

    static void Read(const JsonNode& node, ReadContext& context, Event& out)
    {
        if (!node.IsArray()) return context.Error(node, "expected an array of listeners" + detail::Found(node));
        out.Bindings().clear();
        for (const JsonNode& item : node.Items()) {
            const JsonNode* target = item.IsObject() ? item.Find("target") : nullptr;
            const JsonNode* method = item.IsObject() ? item.Find("method") : nullptr;
            if (!target || !method || !method->IsString()) {
                context.Error(item, "expected a listener {\"target\": \"#id\", \"method\": \"Name\"}");
                continue;
            }
            for (const auto& [key, value] : item.Members())
                if (key != "target" && key != "method" && key != "argument")
                    context.Error(value, "unknown listener field '" + key + "'");
            typename Event::Binding binding;
            binding.method = method->AsString();
            if (const JsonNode* argument = item.Find("argument")) {
                if (argument->IsString()) binding.argument.text = argument->AsString();
                else if (argument->IsBool()) binding.argument.flag = argument->AsBool();
                else if (argument->IsNumber()) binding.argument.number = argument->AsDouble();
                else context.Error(*argument, "expected a text, boolean or number argument" + detail::Found(*argument));
            }
            out.Bindings().push_back(std::move(binding));
        }
        // The targets resolve once every object of the file exists; the vector is complete by then.
        for (std::size_t i = 0; i < out.Bindings().size(); ++i) {
            const JsonNode& item = node.Items()[i];
            const JsonNode* target = item.Find("target");
            if (!target || !target->IsString()) continue;
            context.DeferReference(
                *target,
                [&out, i](Object* object) {
                    typename Event::Binding& binding = out.Bindings()[i];
                    if (auto* component = dynamic_cast<Component*>(object)) {
                        binding.target = component;
                        return HasMethod(*component, binding.method);
                    }
                    if (auto* entity = dynamic_cast<SceneEntity*>(object))
                        for (const auto& component : entity->Components())
                            if (HasMethod(*component, binding.method)) {
                                binding.target = component.get();
                                return true;
                            }
                    return false;
                },
                "a component with the method '" + std::string(item.Find("method")->AsString()) + "'");
        }
    }

    static JsonNode Write(const Event& event, WriteContext& context)
    {
        JsonNode array = JsonNode::MakeArray();
        for (const auto& binding : event.Bindings()) {
            Component* target = binding.target.Get();
            if (!target) continue;
            JsonNode item = JsonNode::MakeObject();
            item.Add("target", JsonNode(context.ReferenceText(*target)));
            item.Add("method", JsonNode(binding.method));
            const ReflectedType* type = TypeRegistry::Find(typeid(*target));
            const MethodInfo* method = type ? type->FindMethod(binding.method) : nullptr;
            if (method && method->argument == MethodArgument::Text) item.Add("argument", JsonNode(binding.argument.text));
            if (method && method->argument == MethodArgument::Bool) item.Add("argument", JsonNode(binding.argument.flag));
            if (method && method->argument == MethodArgument::Number) item.Add("argument", JsonNode(binding.argument.number));
            array.Push(std::move(item));
        }
        return array;
    }

    static void Remap(Event& event, const ReferenceMap& map)
    {
        for (auto& binding : event.Bindings())
            if (Component* target = binding.target.Get())
                if (auto* copy = dynamic_cast<Component*>(map(target))) binding.target = copy;
    }

private:
    static bool HasMethod(const Component& component, const std::string& name)
    {
        const ReflectedType* type = TypeRegistry::Find(typeid(component));
        return type && type->FindMethod(name);
    }
};

} // namespace platform
