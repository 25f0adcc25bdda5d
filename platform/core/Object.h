#pragma once

#include "platform/core/ObjectId.h"

#include <string>

namespace platform {

/// Base of every engine object (entity, component, asset); registered for liveness tests while it exists.
class Object {
public:
    Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    /// This object's identity; stays the same after destruction for comparisons held by references.
    [[nodiscard]] ObjectId Id() const { return _id; }
    /// The engine's text form of the object, as log lines show it.
    [[nodiscard]] virtual std::string ToText() const;

private:
    ObjectId _id;
};

} // namespace platform
