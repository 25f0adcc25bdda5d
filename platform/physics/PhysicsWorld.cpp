#include "platform/physics/PhysicsWorld.h"

#include "platform/content/ContentPath.h"
#include "platform/core/EngineCore.h"
#include "platform/core/EntityPath.h"
#include "platform/core/Log.h"
#include "platform/core/ObjectRegistry.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneEntity.h"
#include "platform/physics/Collider.h"
#include "platform/physics/ShapeQueries.h"

#include <fmt/format.h>
#include <glm/geometric.hpp>
#include <glm/vector_relational.hpp>

#include <algorithm>
#include <optional>
#include <string>
#include <tuple>

namespace platform {

namespace {

bool IsSane(const Aabb& bounds)
{
    const glm::vec3 limit(PhysicsWorld::MaxCoordinate);
    // Written so that a NaN anywhere fails.
    return glm::all(glm::lessThanEqual(glm::abs(bounds.min), limit)) && glm::all(glm::lessThanEqual(glm::abs(bounds.max), limit))
           && glm::all(glm::lessThanEqual(bounds.min, bounds.max));
}

void ReportLeftOut(const Collider& collider)
{
    const SceneEntity& entity = collider.Entity();
    const Scene* scene = entity.GetScene();
    const std::string file = scene && !scene->Path().empty() ? ContentPath::FileName(scene->Path()) + ": " : "";
    Log::Error(fmt::format("{0}the {1} on '{2}' has bounds that are not finite or reach beyond {3:g} m; it takes no "
                           "part in physics until they are sane",
                           file, collider.TypeName(), EntityPath::Of(entity).ToText(), PhysicsWorld::MaxCoordinate),
               &collider);
}

bool ComesBefore(std::uint64_t firstA, std::uint64_t secondA, std::uint64_t firstB, std::uint64_t secondB)
{
    return std::tie(firstA, secondA) < std::tie(firstB, secondB);
}

} // namespace

PhysicsWorld::~PhysicsWorld()
{
    for (std::uint32_t slot = 1; slot < _entries.End(); ++slot) {
        Entry& entry = _entries.At(slot);
        if (!entry.collider) continue;
        entry.collider->_world = nullptr;
        entry.collider->_slot = Collider::NoSlot;
    }
}

void PhysicsWorld::Join(Collider& collider)
{
    if (collider._world) return;
    Entry joining;
    joining.collider = &collider;
    joining.order = _nextOrder++;
    joining.trigger = collider.IsTrigger();
    joining.shape = collider.WorldShape();
    const std::uint32_t slot = _entries.Add(joining).index;
    if (_placements.size() < _entries.End()) _placements.resize(_entries.End());
    _placements[slot] = Placement{&collider.Entity(), collider.Entity().PlacementChanges()};
    collider._world = this;
    collider._slot = slot;
    Place(slot, WorldBounds(joining.shape), true);
    MarkChanged(slot);
    // Read again at the next step: its fields are often set right after it joins.
    MarkDirty(slot);
}

void PhysicsWorld::Leave(Collider& collider)
{
    if (collider._world != this) return;
    const std::uint32_t slot = collider._slot;
    if (_entries.At(slot).proxy != BroadPhase::NullProxy) _broadPhase.DestroyProxy(_entries.At(slot).proxy);
    _entries.Free(_entries.KeyAt(slot));
    _placements[slot] = Placement{};
    _leftSinceStep = true;
    collider._world = nullptr;
    collider._slot = Collider::NoSlot;
}

void PhysicsWorld::MarkChanged(std::uint32_t slot)
{
    Entry& entry = _entries.At(slot);
    if (entry.changed) return;
    entry.changed = true;
    _changed.push_back(slot);
}

void PhysicsWorld::MarkDirty(std::uint32_t slot)
{
    Entry& entry = _entries.At(slot);
    if (entry.dirty) return;
    entry.dirty = true;
    _dirty.push_back(slot);
}

// One comparison per collider, and none at all when no live entity moved since the last step.
void PhysicsWorld::MarkMoved()
{
    const EngineCore* engine = EngineCore::Running();
    const std::uint64_t changes = engine ? engine->PlacementChanges() : 0;
    if (changes == _placementChanges) return;
    _placementChanges = changes;
    for (std::uint32_t slot = 0; slot < _placements.size(); ++slot) {
        Placement& placement = _placements[slot];
        if (!placement.entity || placement.entity->PlacementChanges() == placement.changes) continue;
        placement.changes = placement.entity->PlacementChanges();
        MarkDirty(slot);
    }
}

void PhysicsWorld::Refresh(std::uint32_t slot)
{
    Entry& entry = _entries.At(slot);
    const bool trigger = entry.collider->IsTrigger();
    const Shape shape = entry.collider->WorldShape();
    const bool sameShape = shape == entry.shape;
    if (sameShape && trigger == entry.trigger) return;
    entry.trigger = trigger;
    MarkChanged(slot);
    if (sameShape) return;
    entry.shape = shape;
    Place(slot, WorldBounds(shape), false);
}

void PhysicsWorld::Place(std::uint32_t slot, const Aabb& bounds, bool joining)
{
    Entry& entry = _entries.At(slot);
    const bool wasIn = entry.proxy != BroadPhase::NullProxy;
    entry.bounds = bounds;
    if (IsSane(bounds)) {
        if (wasIn) _broadPhase.MoveProxy(entry.proxy, bounds);
        else entry.proxy = _broadPhase.CreateProxy(bounds, slot);
        return;
    }
    if (wasIn) {
        _broadPhase.DestroyProxy(entry.proxy);
        entry.proxy = BroadPhase::NullProxy;
    }
    if (wasIn || joining) ReportLeftOut(*entry.collider);
}

void PhysicsWorld::RefreshJoined()
{
    // Index loop, as Refresh may mark a collider changed (these are marked already, so the list stays as it is).
    for (std::size_t i = 0; i < _changed.size(); ++i)
        if (_entries.IsOccupied(_changed[i])) Refresh(_changed[i]);
}

void PhysicsWorld::Step()
{
    MarkMoved();
    for (const std::uint32_t slot : _dirty) {
        Entry& entry = _entries.At(slot);
        if (!entry.collider || !entry.dirty) continue;
        entry.dirty = false;
        Refresh(slot);
    }
    _dirty.clear();

    // Pairs of colliders not read anew overlap as they did, which makes no new contact: only the overlaps of
    // those read anew are looked for.
    _contacts.clear();
    if (!_changed.empty() || _leftSinceStep) {
        _leftSinceStep = false;
        FindFreshOverlaps();
        MergeFreshOverlaps();
    }

    // Index loop: a callback may make colliders join, which never adds contacts to this step.
    for (std::size_t i = 0; i < _contacts.size(); ++i) {
        const Contact contact = _contacts[i];
        Deliver(contact.first, contact.second);
        Deliver(contact.second, contact.first);
    }
}

// Each collider read anew asks the broad phase for what its bounds touch; a pair of two read anew is kept only from
// the query of the one that joined first, so every pair is found once.
void PhysicsWorld::FindFreshOverlaps()
{
    _fresh.clear();
    // A slot left and joined again since the last step is listed twice.
    std::sort(_changed.begin(), _changed.end());
    _changed.erase(std::unique(_changed.begin(), _changed.end()), _changed.end());
    for (const std::uint32_t slot : _changed) {
        if (!_entries.IsOccupied(slot)) continue;
        const Entry& self = _entries.At(slot);
        if (self.proxy == BroadPhase::NullProxy) continue;
        _broadPhase.QueryAabb(self.bounds, [&](std::uint32_t proxy) {
            const auto otherSlot = static_cast<std::uint32_t>(_broadPhase.UserData(proxy));
            if (otherSlot == slot) return true;
            const Entry& other = _entries.At(otherSlot);
            if (!self.trigger && !other.trigger) return true;
            if (other.changed && other.order < self.order) return true;
            if (!self.bounds.Overlaps(other.bounds) || !Overlaps(self.shape, other.shape)) return true;
            if (self.order < other.order) _fresh.push_back(Pair{self.order, other.order, slot, otherSlot});
            else _fresh.push_back(Pair{other.order, self.order, otherSlot, slot});
            return true;
        });
    }
    std::sort(_fresh.begin(), _fresh.end(), [](const Pair& a, const Pair& b) {
        return ComesBefore(a.firstOrder, a.secondOrder, b.firstOrder, b.secondOrder);
    });
}

bool PhysicsWorld::Unchanged(std::uint32_t slot, std::uint64_t order) const
{
    return _entries.IsOccupied(slot) && _entries.At(slot).order == order && !_entries.At(slot).changed;
}

// One walk of the last step's pairs and the fresh ones by join order: a fresh pair not among the last step's is a
// new contact; the next pairs are the fresh ones and those of colliders not read anew.
void PhysicsWorld::MergeFreshOverlaps()
{
    _merged.clear();
    auto previous = _overlaps.begin();
    const auto keepPrevious = [&] {
        if (Unchanged(previous->firstSlot, previous->firstOrder) && Unchanged(previous->secondSlot, previous->secondOrder))
            _merged.push_back(*previous);
        ++previous;
    };
    for (const Pair& pair : _fresh) {
        while (previous != _overlaps.end()
               && ComesBefore(previous->firstOrder, previous->secondOrder, pair.firstOrder, pair.secondOrder))
            keepPrevious();
        const bool wasOverlapping = previous != _overlaps.end() && previous->firstOrder == pair.firstOrder
                                    && previous->secondOrder == pair.secondOrder;
        if (!wasOverlapping) _contacts.push_back(Contact{SideOf(pair.firstSlot), SideOf(pair.secondSlot)});
        _merged.push_back(pair);
    }
    while (previous != _overlaps.end()) keepPrevious();
    _overlaps.swap(_merged);
    for (const std::uint32_t slot : _changed)
        if (_entries.IsOccupied(slot)) _entries.At(slot).changed = false;
    _changed.clear();
}

PhysicsWorld::Side PhysicsWorld::SideOf(std::uint32_t slot) const
{
    const Entry& entry = _entries.At(slot);
    return Side{entry.collider, entry.collider->Id(), _entries.KeyAt(slot)};
}

bool PhysicsWorld::StillJoined(const Side& side) const
{
    return _entries.Contains(side.key);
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
    if (!(length > 0.0f) || !(maxDistance >= 0.0f)) return false;
    const glm::vec3 unit = direction / length;
    RefreshJoined();

    std::uint32_t bestSlot = NoSlot;
    float bestDistance = maxDistance;
    _broadPhase.QueryRay(origin, unit, maxDistance, [&](std::uint32_t proxy, float within) {
        const auto slot = static_cast<std::uint32_t>(_broadPhase.UserData(proxy));
        const Entry& entry = _entries.At(slot);
        if (((layerMask >> entry.collider->Entity().Layer()) & 1u) == 0) return within;
        if (triggers == TriggerHits::Ignore && entry.collider->IsTrigger()) return within;
        // A hit at 0 means the origin lies in the collider (its surface included): the ray never enters it.
        const std::optional<float> distance = platform::Raycast(entry.shape, origin, unit, within);
        if (!distance || *distance == 0.0f) return within;
        if (bestSlot == NoSlot || *distance < bestDistance
            || (*distance == bestDistance && entry.order < _entries.At(bestSlot).order)) {
            bestSlot = slot;
            bestDistance = *distance;
        }
        return bestDistance;
    });
    if (bestSlot == NoSlot) return false;
    hit.collider = _entries.At(bestSlot).collider;
    hit.distance = bestDistance;
    hit.point = origin + bestDistance * unit;
    return true;
}

} // namespace platform
