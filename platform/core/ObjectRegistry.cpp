/*
 * Hands out slots for live objects and reuses freed ones, most recently freed first. The
 * generation rises on both Register and Unregister: a slot's first object gets 1, freeing makes it
 * 2 and the next object gets 3, so the old id stops matching.
 */
#include "platform/core/ObjectRegistry.h"

namespace platform {

ObjectRegistry& ObjectRegistry::Get()
{
    static ObjectRegistry registry;
    return registry;
}

ObjectId ObjectRegistry::Register(Object& object)
{
    std::uint32_t index = 0;
    if (!_free.empty()) {
        index = _free.back();
        _free.pop_back();
    } else {
        index = static_cast<std::uint32_t>(_slots.size());
        _slots.emplace_back();
    }
    Slot& slot = _slots[index];
    slot.object = &object;
    ++slot.generation;
    return ObjectId{index, slot.generation};
}

void ObjectRegistry::Unregister(ObjectId id)
{
    // Ignores unset and stale ids; otherwise a second call could free a slot that a newer object
    // occupies.
    if (Resolve(id) == nullptr) return;
    Slot& slot = _slots[id.index];
    slot.object = nullptr;
    ++slot.generation; // a stale id must never match a later occupant
    _free.push_back(id.index);
}

Object* ObjectRegistry::Resolve(ObjectId id) const
{
    // Slot 0 is a placeholder that is never handed out, which leaves index 0 to mean unset.
    if (id.index == 0 || id.index >= _slots.size()) return nullptr;
    const Slot& slot = _slots[id.index];
    return slot.generation == id.generation ? slot.object : nullptr;
}

} // namespace platform
