#include "platform/core/FieldKind.h"

#include "platform/core/EnumRegistry.h"
#include "platform/core/TypeRegistry.h"

namespace platform::detail {

std::string RegisteredName(std::type_index type, const char* fallback)
{
    const ReflectedType* reflected = TypeRegistry::Find(type);
    return reflected ? reflected->Name() : std::string(fallback);
}

std::string EnumKind(std::type_index type)
{
    std::string members;
    for (const EnumRegistry::Member& member : EnumRegistry::Members(type))
        members += (members.empty() ? "" : ", ") + member.name;
    return std::string(EnumRegistry::TypeName(type)) + " (" + members + ")";
}

} // namespace platform::detail
