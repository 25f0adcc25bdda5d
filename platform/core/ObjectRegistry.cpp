/*
 * Maps ids to raw object pointers in one process-wide slot table, translating between ObjectId and
 * SlotKey.
 */
#include "platform/core/ObjectRegistry.h"

namespace platform {

ObjectRegistry& ObjectRegistry::Get()
{
    // Constructed on first use, so objects created during static initialisation can already
    // register.
    static ObjectRegistry registry;
    return registry;
}

ObjectId ObjectRegistry::Register(Object& object)
{
    const SlotKey key = _objects.Add(&object);
    return ObjectId{key.index, key.generation};
}

void ObjectRegistry::Unregister(ObjectId id) { _objects.Free(SlotKey{id.index, id.generation}); }

Object* ObjectRegistry::Resolve(ObjectId id) const
{
    Object* const* object = _objects.Find(SlotKey{id.index, id.generation});
    return object ? *object : nullptr;
}

} // namespace platform
