/*
 * Translates a class's typed members into type-erased entries of a ReflectedType, so that code
 * holding just a void pointer can read, write, copy or call them. Each entry is a lambda that
 * captures the member pointer and casts the object back to T. Field and Method return the builder,
 * so a Reflect function can chain them, and entries keep the order of those calls. The registry
 * calls MakeComponent or MakeAsset before Reflect to add the factory and the address conversion.
 */
#pragma once

#include "platform/core/AuthoredAsset.h"
#include "platform/core/Component.h"
#include "platform/core/FieldCodecFwd.h"
#include "platform/core/ReflectedType.h"

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

namespace platform {

/// Fills a ReflectedType from inside a class's static Reflect: its fields and bindable methods.
template <typename T>
class TypeBuilder {
public:
    explicit TypeBuilder(ReflectedType& type) : _type(type) {}

    /// An authored field; the member may be declared by T or by a base of T.
    template <typename C, typename M>
        requires std::is_base_of_v<C, T>
    TypeBuilder& Field(std::string_view name, M C::*member)
    {
        FieldInfo field;
        field.name = std::string(name);
        // The void pointer must be the address of the T itself, not of a base such as Object,
        // because the cast back from void adjusts nothing. `_address` yields that pointer. The
        // same holds for every lambda below.
        field.read = [member](void* object, const JsonNode& value, ReadContext& context) {
            FieldCodec<M>::Read(value, context, static_cast<T*>(object)->*member);
        };
        field.write = [member](const void* object, WriteContext& context) {
            return FieldCodec<M>::Write(static_cast<const T*>(object)->*member, context);
        };
        // Both objects must be of type T. The member's own assignment does the copying, so M
        // decides how deep the copy goes.
        field.copy = [member](void* target, const void* source) {
            static_cast<T*>(target)->*member = static_cast<const T*>(source)->*member;
        };
        // Set just for members that have an Invoke callable without arguments; for other fields
        // `raise` keeps its default, so test it before calling.
        if constexpr (requires(M& value) { value.Invoke(); })
            field.raise = [member](void* object) { (static_cast<T*>(object)->*member).Invoke(); };
        // Likewise present only when the codec of M has a Remap for references; other fields need
        // no rewriting.
        if constexpr (requires(M& value, const ReferenceMap& map) { FieldCodec<M>::Remap(value, map); })
            field.remap = [member](void* object, const ReferenceMap& map) {
                FieldCodec<M>::Remap(static_cast<T*>(object)->*member, map);
            };
        _type._fields.push_back(std::move(field));
        return *this;
    }

    /// A public method without argument that authored events may call.
    template <typename C>
        requires std::is_base_of_v<C, T>
    TypeBuilder& Method(std::string_view name, void (C::*method)())
    {
        // The overload chosen by the method's parameter type fixes the argument kind, and the
        // lambda reads just the matching part of BoundArgument; here it reads none.
        return AddMethod(name, MethodArgument::None,
                         [method](void* object, const BoundArgument&) { (static_cast<T*>(object)->*method)(); });
    }
    template <typename C>
        requires std::is_base_of_v<C, T>
    TypeBuilder& Method(std::string_view name, void (C::*method)(std::string_view))
    {
        // The method gets a view of the argument's text, so it must copy what it wants to keep.
        return AddMethod(name, MethodArgument::Text, [method](void* object, const BoundArgument& argument) {
            (static_cast<T*>(object)->*method)(argument.text);
        });
    }
    template <typename C>
        requires std::is_base_of_v<C, T>
    TypeBuilder& Method(std::string_view name, void (C::*method)(bool))
    {
        return AddMethod(name, MethodArgument::Bool, [method](void* object, const BoundArgument& argument) {
            (static_cast<T*>(object)->*method)(argument.flag);
        });
    }
    template <typename C>
        requires std::is_base_of_v<C, T>
    TypeBuilder& Method(std::string_view name, void (C::*method)(float))
    {
        return AddMethod(name, MethodArgument::Number, [method](void* object, const BoundArgument& argument) {
            (static_cast<T*>(object)->*method)(static_cast<float>(argument.number));
        });
    }

    void MakeComponent()
    {
        // An abstract component gets neither factory nor address conversion, since make_unique
        // could not construct it; its fields and methods can still be reflected.
        if constexpr (std::is_base_of_v<Component, T> && !std::is_abstract_v<T>) {
            _type._createComponent = [] { return std::unique_ptr<Component>(std::make_unique<T>()); };
            // The Object part of a T may lie at another address than the T. Casting while the
            // static type is known gives the pointer that the field and method lambdas expect.
            _type._address = [](Object& object) -> void* { return static_cast<T*>(&object); };
        }
    }
    void MakeAsset()
    {
        if constexpr (std::is_base_of_v<AuthoredAsset, T>) {
            _type._createAsset = [] { return std::unique_ptr<AuthoredAsset>(std::make_unique<T>()); };
            _type._address = [](Object& object) -> void* { return static_cast<T*>(&object); };
        }
    }

private:
    // Common end of the Method overloads; the kind passed in must match the part of BoundArgument
    // that `invoke` reads.
    template <typename Invoke>
    TypeBuilder& AddMethod(std::string_view name, MethodArgument argument, Invoke invoke)
    {
        _type._methods.push_back(MethodInfo{std::string(name), argument, std::move(invoke)});
        return *this;
    }

    ReflectedType& _type;
};

} // namespace platform
