#pragma once

#include <cstdint>
#include <utility>
#include <vector>

namespace platform {

/// A slot plus the generation it had when it was given out; a zeroed key is unset and never resolves.
struct SlotKey {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;

    [[nodiscard]] constexpr bool IsSet() const { return index != 0; }
    friend constexpr bool operator==(SlotKey, SlotKey) = default;
};

/// A table of values addressed by slot and generation: freed slots are reused, and a key to a freed slot
/// reads as absent even after the slot holds another value. Slot 0 is never given out.
///
/// Values stay in place until freed (the table may grow, so pointers into it are good only until the next
/// Add). Free resets a slot's value to T{} so it holds no resources while unused.
template <typename T>
class SlotTable {
public:
    SlotTable() : _slots(1) {}

    /// Stores a value in a free slot (or a new one) and returns its key.
    SlotKey Add(T value)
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
        slot.value = std::move(value);
        slot.occupied = true;
        ++_size;
        return SlotKey{index, slot.generation};
    }

    /// Frees the key's slot; a stale or unset key is ignored. Returns true when a value was freed.
    bool Free(SlotKey key)
    {
        if (!Contains(key)) return false;
        Slot& slot = _slots[key.index];
        slot.value = T{};
        slot.occupied = false;
        ++slot.generation; // a stale key must never match a later occupant
        _free.push_back(key.index);
        --_size;
        return true;
    }

    [[nodiscard]] bool Contains(SlotKey key) const
    {
        // Freeing bumps the generation, so a matching generation means the slot is still occupied.
        return key.index != 0 && key.index < _slots.size() && _slots[key.index].generation == key.generation;
    }

    /// The value the key names, or nullptr when it was freed or never given out.
    [[nodiscard]] T* Find(SlotKey key) { return Contains(key) ? &_slots[key.index].value : nullptr; }
    [[nodiscard]] const T* Find(SlotKey key) const { return Contains(key) ? &_slots[key.index].value : nullptr; }

    /// The value in an occupied slot, without the generation test (for walks by index).
    [[nodiscard]] T& At(std::uint32_t index) { return _slots[index].value; }
    [[nodiscard]] const T& At(std::uint32_t index) const { return _slots[index].value; }
    [[nodiscard]] bool IsOccupied(std::uint32_t index) const { return index < _slots.size() && _slots[index].occupied; }
    /// The key of an occupied slot.
    [[nodiscard]] SlotKey KeyAt(std::uint32_t index) const { return SlotKey{index, _slots[index].generation}; }

    /// One past the highest slot index ever given out; walk 1 .. End() - 1 and test IsOccupied.
    [[nodiscard]] std::uint32_t End() const { return static_cast<std::uint32_t>(_slots.size()); }
    /// Number of occupied slots.
    [[nodiscard]] std::size_t Size() const { return _size; }

private:
    struct Slot {
        T value{};
        std::uint32_t generation = 1;
        bool occupied = false;
    };
    std::vector<Slot> _slots;
    std::vector<std::uint32_t> _free;
    std::size_t _size = 0;
};

} // namespace platform
