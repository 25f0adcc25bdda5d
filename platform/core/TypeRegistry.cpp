/*
 * Keeps one ReflectedType per C++ type and finds it by type or by name. The registration templates
 * ask Slot for an entry and fill it only when it is new, so registering a type again changes
 * nothing. The entries live in a deque, and both lookup maps point into it.
 */
#include "platform/core/TypeRegistry.h"

#include <deque>
#include <unordered_map>

namespace platform {

namespace {

struct Tables {
    // Appending to a deque moves no element, so the maps' pointers and the references handed out
    // by Slot stay valid as types are added.
    std::deque<ReflectedType> types; // stable addresses
    std::unordered_map<std::type_index, ReflectedType*> byType;
    std::unordered_map<std::string, ReflectedType*> byName;
};

Tables& GetTables()
{
    // Built on first use, so registration does not depend on the initialisation order of other
    // statics.
    static Tables tables;
    return tables;
}

} // namespace

ReflectedType& TypeRegistry::Slot(std::string_view name, std::type_index type, ReflectedType::Kind kind, bool& isNew)
{
    Tables& tables = GetTables();
    // The C++ type is the identity: a repeated registration returns the first entry and ignores
    // the new name and kind.
    if (auto it = tables.byType.find(type); it != tables.byType.end()) {
        isNew = false;
        return *it->second;
    }
    isNew = true;
    ReflectedType& added = tables.types.emplace_back(std::string(name), type, kind);
    tables.byType.emplace(type, &added);
    // emplace keeps an existing key, so a name used by two types continues to find the first one.
    tables.byName.emplace(std::string(name), &added);
    return added;
}

const ReflectedType* TypeRegistry::Find(std::type_index type)
{
    const Tables& tables = GetTables();
    auto it = tables.byType.find(type);
    return it == tables.byType.end() ? nullptr : it->second;
}

const ReflectedType* TypeRegistry::Find(std::string_view name)
{
    const Tables& tables = GetTables();
    auto it = tables.byName.find(std::string(name));
    return it == tables.byName.end() ? nullptr : it->second;
}

std::vector<const ReflectedType*> TypeRegistry::All()
{
    std::vector<const ReflectedType*> all;
    for (const ReflectedType& type : GetTables().types) all.push_back(&type);
    return all;
}

} // namespace platform
