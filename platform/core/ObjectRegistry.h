#pragma once

#include "platform/core/ObjectId.h"
#include "platform/core/SlotTable.h"


namespace platform {

class Object;

/// The process-wide table of live engine objects, slot plus generation, so that a stale id reads as absent.
class ObjectRegistry {
public:
    /// The one registry of the process.
    static ObjectRegistry& Get();

    /// Gives the object a slot; its id stays unique for the life of the process.
    ObjectId Register(Object& object);
    /// Frees the slot; the id no longer resolves.
    void Unregister(ObjectId id);
    /// The object the id names, or nullptr when it was destroyed or never set.
    [[nodiscard]] Object* Resolve(ObjectId id) const;

private:
    SlotTable<Object*> _objects;
};

} // namespace platform
