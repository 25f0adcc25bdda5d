#pragma once

#include "platform/content/JsonNode.h"
#include "platform/core/TypeRegistry.h"

namespace loto {

/// The constructor defaults of a reflected type's fields, as saved content writes them.
class FieldDefaults {
public:
    explicit FieldDefaults(const platform::ReflectedType& type) : _object(type.CreateDefaults()) {}

    /// False for a type without a default constructor.
    [[nodiscard]] bool Available() const { return _object != nullptr; }
    /// The content value of `field` (a field of the type) on a new object; only when Available().
    [[nodiscard]] platform::JsonNode Value(const platform::FieldInfo& field) const;

private:
    platform::DefaultObject _object;
};

} // namespace loto
