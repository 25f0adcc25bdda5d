/*
 * Finds a reflected type's fields, methods and commands by name, and runs the type-erased
 * functions stored for it to copy, remap, draw and default-construct objects. Those functions take
 * raw addresses, so each object goes through Address first. Duplicating a component takes two
 * steps: Clone copies the field values, then Remap redirects the references, once the copies that
 * the map returns exist.
 */
#include "platform/core/ReflectedType.h"

#include "platform/core/AuthoredAsset.h"
#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

#include <typeinfo>

namespace platform {

const FieldInfo* ReflectedType::FindField(std::string_view name) const
{
    for (const FieldInfo& field : _fields)
        if (field.name == name) return &field;
    return nullptr;
}

const MethodInfo* ReflectedType::FindMethod(std::string_view name) const
{
    for (const MethodInfo& method : _methods)
        if (method.name == name) return &method;
    return nullptr;
}

const CommandInfo* ReflectedType::FindCommand(std::string_view name) const
{
    for (const CommandInfo& command : _commands)
        if (command.name == name) return &command;
    return nullptr;
}

std::vector<const ReflectedType*> ReflectedType::RequiredComponents() const
{
    std::vector<const ReflectedType*> required;
    for (std::type_index type : _required)
        if (const ReflectedType* found = TypeRegistry::Find(type)) required.push_back(found);
    return required;
}

void ReflectedType::DrawSelected(const Object& object, Gizmos& gizmos) const
{
    if (_drawSelected) _drawSelected(Address(object), gizmos);
}

DefaultObject ReflectedType::CreateDefaults() const
{
    // DefaultObject's deleter is a plain function pointer, so even the null result needs one; it
    // never runs on null.
    if (!_createDefaults) return DefaultObject(nullptr, [](const void*) {});
    return _createDefaults();
}

std::unique_ptr<Component> ReflectedType::Clone(const Component& original) const
{
    // Needs a type with a component factory: calling an empty std::function throws
    // std::bad_function_call.
    std::unique_ptr<Component> copy = CreateComponent();
    const void* source = Address(original);
    void* target = Address(*copy);
    for (const FieldInfo& field : _fields) field.copy(target, source);
    copy->SetEnabled(original.IsEnabled());
    return copy;
}

void ReflectedType::Remap(Object& object, const ReferenceMap& map) const
{
    void* address = Address(object);
    for (const FieldInfo& field : _fields)
        if (field.remap) field.remap(address, map);
}

std::string AuthoredAsset::ToText() const
{
    // An asset "A" of a type registered as "B" gives "A (B)"; an unregistered type gives "A
    // (AuthoredAsset)".
    const ReflectedType* type = TypeRegistry::Find(typeid(*this));
    return _name + " (" + (type ? type->Name() : std::string("AuthoredAsset")) + ")";
}

} // namespace platform
