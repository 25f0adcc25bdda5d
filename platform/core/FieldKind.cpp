/*
 * Builds the names of registered types and enumerations from the two registries, for the FieldKind
 * templates.
 */
#include "platform/core/FieldKind.h"

#include "platform/core/EnumRegistry.h"
#include "platform/core/NameList.h"
#include "platform/core/TypeRegistry.h"

namespace platform::detail {

std::string RegisteredName(std::type_index type, const char* fallback)
{
    const ReflectedType* reflected = TypeRegistry::Find(type);
    return reflected ? reflected->Name() : std::string(fallback);
}

std::string EnumKind(std::type_index type)
{
    // An unregistered enumeration has no name and no members, which gives " ()".
    return std::string(EnumRegistry::TypeName(type)) + " (" + NameList(EnumRegistry::Members(type)) + ")";
}

} // namespace platform::detail
