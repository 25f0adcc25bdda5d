#pragma once

#include "platform/core/AuthoredAsset.h"
#include "platform/core/Component.h"
#include "platform/core/FieldCodecFwd.h"
#include "platform/core/FieldKind.h"
#include "platform/core/ReflectedType.h"

#include <cassert>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

namespace platform {

/// Fills a ReflectedType from inside a class's static Reflect: its fields, bindable methods and what the
/// authoring tool shows and offers for it.
///
/// Heading, Tooltip, Range, Unit and Hidden describe the field added last.
template <typename T>
class TypeBuilder {
public:
    explicit TypeBuilder(ReflectedType& type) : _type(type)
    {
        if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
            _type._createDefaults = [] {
                return DefaultObject(std::make_unique<const T>().release(),
                                     [](const void* object) { delete static_cast<const T*>(object); });
            };
    }

    /// An authored field; the member may be declared by T or by a base of T.
    template <typename C, typename M>
        requires std::is_base_of_v<C, T>
    TypeBuilder& Field(std::string_view name, M C::*member)
    {
        FieldInfo field;
        field.name = std::string(name);
        field.kind = [] { return FieldKind<M>::Name(); };
        field.read = [member](void* object, const JsonNode& value, ReadContext& context) {
            FieldCodec<M>::Read(value, context, static_cast<T*>(object)->*member);
        };
        field.write = [member](const void* object, WriteContext& context) {
            return FieldCodec<M>::Write(static_cast<const T*>(object)->*member, context);
        };
        field.copy = [member](void* target, const void* source) {
            static_cast<T*>(target)->*member = static_cast<const T*>(source)->*member;
        };
        if constexpr (requires(M& value) { value.Raise(); })
            field.raise = [member](void* object) { (static_cast<T*>(object)->*member).Raise(); };
        if constexpr (requires(M& value, const ReferenceMap& map) { FieldCodec<M>::Remap(value, map); })
            field.remap = [member](void* object, const ReferenceMap& map) {
                FieldCodec<M>::Remap(static_cast<T*>(object)->*member, map);
            };
        _type._fields.push_back(std::move(field));
        _lastFieldIsNumber = std::is_arithmetic_v<M> && !std::is_same_v<M, bool>;
        return *this;
    }

    /// The heading the authoring tool shows above the field.
    TypeBuilder& Heading(std::string_view text) { return Present([text](FieldAuthoring& a) { a.heading = text; }); }
    /// The field's tooltip in the authoring tool.
    TypeBuilder& Tooltip(std::string_view text) { return Present([text](FieldAuthoring& a) { a.tooltip = text; }); }
    /// Shows a number field as a slider from `min` to `max`; loading does not clamp to it.
    TypeBuilder& Range(double min, double max)
    {
        assert(_lastFieldIsNumber && "a range belongs to a number field");
        return Present([min, max](FieldAuthoring& a) { a.range = FieldRange{min, max}; });
    }
    /// The unit the authoring tool shows beside the value ("seconds").
    TypeBuilder& Unit(std::string_view unit) { return Present([unit](FieldAuthoring& a) { a.unit = unit; }); }
    /// Keeps the field out of the authoring tool: state that copies carry but authors do not set.
    TypeBuilder& Hidden() { return Present([](FieldAuthoring& a) { a.shown = false; }); }

    /// An entity carrying T must also carry a C: adding T adds a C when none is there.
    template <typename C>
    TypeBuilder& RequireComponent()
    {
        static_assert(std::is_base_of_v<Component, T> && std::is_base_of_v<Component, C>);
        _type._required.emplace_back(typeid(C));
        return *this;
    }

    /// The creation-menu entry that makes a new asset of T named `defaultName`; lower orders come first.
    TypeBuilder& AssetMenu(std::string_view path, std::string_view defaultName, int order)
    {
        static_assert(std::is_base_of_v<AuthoredAsset, T>);
        _type._assetMenu = AssetMenuEntry{std::string(path), std::string(defaultName), order};
        return *this;
    }

    /// A command the authoring tool offers on the component, run outside play mode.
    template <typename C>
        requires std::is_base_of_v<C, T>
    TypeBuilder& Command(std::string_view name, void (C::*method)())
    {
        _type._commands.push_back(
            CommandInfo{std::string(name), [method](void* object) { (static_cast<T*>(object)->*method)(); }});
        return *this;
    }

    /// What the authoring tool draws while a component of T is selected.
    template <typename C>
        requires std::is_base_of_v<C, T>
    TypeBuilder& DrawSelected(void (C::*method)(Gizmos&) const)
    {
        _type._drawSelected = [method](const void* object, Gizmos& gizmos) {
            (static_cast<const T*>(object)->*method)(gizmos);
        };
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
        if constexpr (std::is_base_of_v<Component, T> && !std::is_abstract_v<T>) {
            _type._createComponent = [] { return std::unique_ptr<Component>(std::make_unique<T>()); };
            _type._address = [](Object& object) -> void* { return static_cast<T*>(&object); };
        }
        if constexpr (std::is_base_of_v<Component, T>)
            _type._isTypeOf = [](const Object& object) { return dynamic_cast<const T*>(&object) != nullptr; };
    }
    void MakeAsset()
    {
        if constexpr (std::is_base_of_v<AuthoredAsset, T>) {
            _type._createAsset = [] { return std::unique_ptr<AuthoredAsset>(std::make_unique<T>()); };
            _type._address = [](Object& object) -> void* { return static_cast<T*>(&object); };
        }
    }

private:
    template <typename Change>
    TypeBuilder& Present(Change change)
    {
        assert(!_type._fields.empty() && "describe a field after adding it");
        change(_type._fields.back().authoring);
        return *this;
    }

    // Common end of the Method overloads; the kind passed in must match the part of BoundArgument
    // that `invoke` reads.
    template <typename Invoke>
    TypeBuilder& AddMethod(std::string_view name, MethodArgument argument, Invoke invoke)
    {
        _type._methods.push_back(MethodInfo{std::string(name), argument, std::move(invoke)});
        return *this;
    }

    ReflectedType& _type;
    bool _lastFieldIsNumber = false;
};

} // namespace platform
