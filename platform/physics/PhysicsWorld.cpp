/*
 * Gives each joined collider a slot holding its last read shape and bounds, and mirrors those
 * bounds in the broad phase. A step rereads the occupied slots, collects overlapping pairs in join
 * order, drops those already present at the previous step and delivers the rest as contacts. Ray
 * casts reread only colliders joined since the last step, then search the same tree. Slots are
 * reused but join orders are not, so slot and order together identify one stay in the world.
 */
#include "platform/physics/PhysicsWorld.h"

#include "platform/core/ObjectRegistry.h"
#include "platform/core/SceneEntity.h"
#include "platform/physics/Collider.h"
#include "platform/physics/ShapeQueries.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <optional>
#include <tuple>

namespace platform {

namespace {

bool SameShape(const Shape& a, const Shape& b)
{
    return a.kind == b.kind && a.center == b.center && a.halfExtents == b.halfExtents && a.rotation == b.rotation
           && a.pointA == b.pointA && a.pointB == b.pointB && a.radius == b.radius;
}

bool ComesBefore(std::uint64_t firstA, std::uint64_t secondA, std::uint64_t firstB, std::uint64_t secondB)
{
    return std::tie(firstA, secondA) < std::tie(firstB, secondB);
}

} // namespace

PhysicsWorld::~PhysicsWorld()
{
    for (Entry& entry : _entries) {
        if (!entry.collider) continue;
        // Clearing the link keeps a collider that outlives the world from calling Leave on it.
        entry.collider->_world = nullptr;
        entry.collider->_slot = Collider::NoSlot;
    }
}

void PhysicsWorld::Join(Collider& collider)
{
    if (collider._world) return;
    std::uint32_t slot = 0;
    if (_freeSlots.empty()) {
        slot = static_cast<std::uint32_t>(_entries.size());
        _entries.emplace_back();
    } else {
        slot = _freeSlots.back();
        _freeSlots.pop_back();
    }
    Entry& entry = _entries[slot];
    entry.collider = &collider;
    entry.order = _nextOrder++;
    entry.shape = collider.WorldShape();
    entry.bounds = WorldBounds(entry.shape);
    entry.proxy = _broadPhase.CreateProxy(entry.bounds, slot);
    collider._world = this;
    collider._slot = slot;
    _joinedSinceStep.push_back(Joined{slot, entry.order});
}

void PhysicsWorld::Leave(Collider& collider)
{
    if (collider._world != this) return;
    const std::uint32_t slot = collider._slot;
    // The proxy id is stored in the entry, so the proxy must go before the entry is reset.
    _broadPhase.DestroyProxy(_entries[slot].proxy);
    _entries[slot] = Entry{};
    _freeSlots.push_back(slot);
    collider._world = nullptr;
    collider._slot = Collider::NoSlot;
}

void PhysicsWorld::Refresh(std::uint32_t slot)
{
    Entry& entry = _entries[slot];
    const Shape shape = entry.collider->WorldShape();
    if (SameShape(shape, entry.shape)) return;
    entry.shape = shape;
    const Aabb bounds = WorldBounds(shape);
    if (bounds == entry.bounds) return;
    entry.bounds = bounds;
    _broadPhase.MoveProxy(entry.proxy, bounds);
}

void PhysicsWorld::RefreshJoined()
{
    // A listed collider may have left and its slot gone to another since; the order check skips
    // such stale records.
    for (const Joined& joined : _joinedSinceStep)
        if (_entries[joined.slot].collider && _entries[joined.slot].order == joined.order) Refresh(joined.slot);
}

void PhysicsWorld::Step()
{
    for (std::uint32_t slot = 0; slot < _entries.size(); ++slot)
        if (_entries[slot].collider) Refresh(slot);
    // Cleared before the callbacks run, so that colliders joining during them stay listed for the
    // ray casts that follow.
    _joinedSinceStep.clear();

    FindOverlaps();
    FindNewContacts();
    // This step's pairs become the baseline for the next one, and FindOverlaps clears the
    // swapped-out list before refilling it.
    _previousOverlaps.swap(_overlaps);

    // Index loop: a callback may make colliders join, which never adds contacts to this step.
    for (std::size_t i = 0; i < _contacts.size(); ++i) {
        const Contact contact = _contacts[i];
        Deliver(contact.first, contact.second);
        Deliver(contact.second, contact.first);
    }
}

// Each trigger asks the broad phase for what its bounds touch; a pair of triggers is kept only from the query of
// the one that joined first, so every pair is found once.
void PhysicsWorld::FindOverlaps()
{
    _overlaps.clear();
    for (std::uint32_t slot = 0; slot < _entries.size(); ++slot) {
        const Entry& trigger = _entries[slot];
        if (!trigger.collider || !trigger.collider->IsTrigger()) continue;
        _broadPhase.QueryAabb(trigger.bounds, [&](std::uint32_t proxy) {
            const auto otherSlot = static_cast<std::uint32_t>(_broadPhase.UserData(proxy));
            if (otherSlot == slot) return true;
            const Entry& other = _entries[otherSlot];
            if (other.collider->IsTrigger() && other.order < trigger.order) return true;
            // The tree tests bounds grown by its margin, so with 0.1 it can report a collider 0.05
            // away; the ungrown bounds reject that before the costlier shape test.
            if (!trigger.bounds.Overlaps(other.bounds) || !Overlaps(trigger.shape, other.shape)) return true;
            // The lower order goes first whichever side is the trigger: trigger 7 finding solid 3
            // stores (3, 7).
            if (trigger.order < other.order) _overlaps.push_back(Pair{trigger.order, other.order, slot, otherSlot});
            else _overlaps.push_back(Pair{other.order, trigger.order, otherSlot, slot});
            return true;
        });
    }
    // FindNewContacts walks this list and the previous one side by side, which works only if both
    // are sorted the same way.
    std::sort(_overlaps.begin(), _overlaps.end(), [](const Pair& a, const Pair& b) {
        return ComesBefore(a.firstOrder, a.secondOrder, b.firstOrder, b.secondOrder);
    });
}

void PhysicsWorld::FindNewContacts()
{
    _contacts.clear();
    auto previous = _previousOverlaps.begin();
    for (const Pair& pair : _overlaps) {
        // With previous pairs (1,2), (3,5) and current (1,2), (2,4), (3,5), the cursor stops at
        // (3,5) while (2,4) is checked, so only (2,4) is new.
        while (previous != _previousOverlaps.end()
               && ComesBefore(previous->firstOrder, previous->secondOrder, pair.firstOrder, pair.secondOrder))
            ++previous;
        const bool wasOverlapping = previous != _previousOverlaps.end() && previous->firstOrder == pair.firstOrder
                                    && previous->secondOrder == pair.secondOrder;
        if (!wasOverlapping) _contacts.push_back(Contact{SideOf(pair.firstSlot), SideOf(pair.secondSlot)});
    }
}

PhysicsWorld::Side PhysicsWorld::SideOf(std::uint32_t slot) const
{
    const Entry& entry = _entries[slot];
    // The id is taken while the collider surely exists, so Deliver can later look it up without
    // touching the pointer.
    return Side{entry.collider, entry.collider->Id(), entry.order, slot};
}

bool PhysicsWorld::StillJoined(const Side& side) const
{
    // Looks only at the slot and order, since side.collider may point to a collider destroyed by a
    // callback.
    return side.slot < _entries.size() && _entries[side.slot].collider && _entries[side.slot].order == side.order;
}

void PhysicsWorld::Deliver(const Side& receiver, const Side& other)
{
    // Checked before each call: the previous callback may have switched things off or destroyed them.
    for (std::size_t i = 0;; ++i) {
        // The receiver must still take part, but the other need only exist: one switched off by an
        // earlier callback is still passed on.
        if (!StillJoined(receiver) || ObjectRegistry::Get().Resolve(other.id) == nullptr) return;
        const SceneEntity& entity = receiver.collider->Entity();
        // The count is read anew each pass because a callback may add or remove components.
        if (!entity.IsActiveInHierarchy() || i >= entity.Components().size()) return;
        entity.Components()[i]->OnTriggerContact(*other.collider);
    }
}

bool PhysicsWorld::Raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance, RaycastHit& hit,
                           std::uint32_t layerMask, TriggerHits triggers)
{
    hit = RaycastHit{};
    const float length = glm::length(direction);
    // The negated comparisons also turn away NaN, which would pass a plain "<= 0" or "< 0" test.
    if (!(length > 0.0f) || !(maxDistance >= 0.0f)) return false;
    const glm::vec3 unit = direction / length;
    RefreshJoined();

    std::uint32_t bestSlot = NoSlot;
    float bestDistance = maxDistance;
    _broadPhase.QueryRay(origin, unit, maxDistance, [&](std::uint32_t proxy, float within) {
        const auto slot = static_cast<std::uint32_t>(_broadPhase.UserData(proxy));
        const Entry& entry = _entries[slot];
        if (((layerMask >> entry.collider->Entity().Layer()) & 1u) == 0) return within;
        if (triggers == TriggerHits::Ignore && entry.collider->IsTrigger()) return within;
        const std::optional<float> distance = RayCast(entry.shape, origin, unit, within);
        if (!distance) return within;
        // The tree's visiting order depends on its layout, so ties are settled by join order to
        // keep the result independent of it.
        if (bestSlot == NoSlot || *distance < bestDistance
            || (*distance == bestDistance && entry.order < _entries[bestSlot].order)) {
            bestSlot = slot;
            bestDistance = *distance;
        }
        // Shrinks the search to the best hit so far. QueryRay skips only nodes entered beyond this
        // distance, so equally near colliders still reach the tie test.
        return bestDistance;
    });
    if (bestSlot == NoSlot) return false;
    hit.collider = _entries[bestSlot].collider;
    hit.distance = bestDistance;
    hit.point = origin + bestDistance * unit;
    return true;
}

} // namespace platform
