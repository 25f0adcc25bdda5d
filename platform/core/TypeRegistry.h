#pragma once

#include "platform/core/ReflectedType.h"

#include <memory>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

namespace platform {

template <typename T>
class TypeBuilder;

/// The reflection registry: every component, asset and plain data struct that content can name.
///
/// Types are registered explicitly, once, by the application's manifest and the engine's own list; each
/// type describes itself in a static `Reflect(TypeBuilder<T>&)`.
class TypeRegistry {
public:
    template <typename T>
    static const ReflectedType& RegisterComponent(std::string_view name);
    template <typename T>
    static const ReflectedType& RegisterAsset(std::string_view name);
    template <typename T>
    static const ReflectedType& RegisterStruct(std::string_view name);

    [[nodiscard]] static const ReflectedType* Find(std::type_index type);
    [[nodiscard]] static const ReflectedType* Find(std::string_view name);
    /// Every registered type, in registration order.
    [[nodiscard]] static std::vector<const ReflectedType*> All();

private:
    /// The type already registered for `type`, or a new one to fill; `isNew` tells which.
    static ReflectedType& Slot(std::string_view name, std::type_index type, ReflectedType::Kind kind, bool& isNew);
};

} // namespace platform

#include "platform/core/TypeBuilder.h"

namespace platform {

template <typename T>
const ReflectedType& TypeRegistry::RegisterComponent(std::string_view name)
{
    bool isNew = false;
    ReflectedType& type = Slot(name, typeid(T), ReflectedType::Kind::Component, isNew);
    if (isNew) {
        TypeBuilder<T> builder(type);
        builder.MakeComponent();
        T::Reflect(builder);
    }
    return type;
}

template <typename T>
const ReflectedType& TypeRegistry::RegisterAsset(std::string_view name)
{
    bool isNew = false;
    ReflectedType& type = Slot(name, typeid(T), ReflectedType::Kind::Asset, isNew);
    if (isNew) {
        TypeBuilder<T> builder(type);
        builder.MakeAsset();
        T::Reflect(builder);
    }
    return type;
}

template <typename T>
const ReflectedType& TypeRegistry::RegisterStruct(std::string_view name)
{
    bool isNew = false;
    ReflectedType& type = Slot(name, typeid(T), ReflectedType::Kind::Struct, isNew);
    if (isNew) {
        TypeBuilder<T> builder(type);
        T::Reflect(builder);
    }
    return type;
}

} // namespace platform
