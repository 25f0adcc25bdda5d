#pragma once

#include "platform/core/ObjectId.h"
#include "platform/core/SlotTable.h"
#include "platform/physics/Aabb.h"
#include "platform/physics/BroadPhase.h"
#include "platform/physics/Shape.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <vector>

namespace platform {

class Collider;
class SceneEntity;

/// The nearest collider a ray cast touched.
struct RaycastHit {
    Collider* collider = nullptr;
    /// Along the ray from its origin, in metres; always > 0.
    float distance = 0.0f;
    /// The world point where the ray first touches the collider.
    glm::vec3 point{0.0f};
};

/// Whether a ray cast reports trigger colliders or passes through them.
enum class TriggerHits { Ignore, Collide };

/// The colliders taking part, their ray casts, and the physics step of the frame loop that finds new contacts.
///
/// The world reads a collider's placement and size when it joins, at the next step, and at any later step after its
/// entity (or an ancestor) moved or a setter of the collider changed it; fields written directly after that step are
/// read at the next such step. A ray cast sees colliders as read then, except that one joined since the last step is
/// read again before each cast. A step after which nothing moved or changed reads no collider.
///
/// A collider whose world bounds are not finite or reach beyond MaxCoordinate is left out, with one error line,
/// until a later read finds them sane again.
class PhysicsWorld {
public:
    /// How far from the world origin, in metres along each axis, a collider's bounds may reach.
    static constexpr float MaxCoordinate = 1e12f;

    PhysicsWorld() = default;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;
    ~PhysicsWorld();

    /// One physics step; contacts are delivered to the components of both entities once it has run.
    ///
    /// A pair of colliders taking part, at least one a trigger, that overlaps now and did not at the previous step
    /// (or not both took part then) is a new contact: for the pair (a, b), a joined first, every component of a's
    /// entity in attachment order gets OnTriggerContact(b), then every component of b's entity gets
    /// OnTriggerContact(a); pairs go in the order their colliders joined. A component is skipped once its own
    /// collider has left or its entity is inactive, or once the other collider no longer exists.
    /// Contact callbacks may do anything (move, switch off, destroy entities and colliders); changes apply next step.
    void Step();

    /// Finds the nearest collider taking part that the ray from origin along direction (normalised here; a zero
    /// direction hits nothing) touches within maxDistance, on a layer in layerMask (layer l when
    /// (layerMask >> l) & 1), passing through triggers when asked to. Fills hit and returns true, or resets hit and
    /// returns false. Equally near colliders go to the one that joined first. A collider holding the origin (its
    /// surface included) is passed over: the ray never enters it.
    bool Raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance, RaycastHit& hit,
                 std::uint32_t layerMask = 0xffffffffu, TriggerHits triggers = TriggerHits::Collide);

private:
    friend class Collider;

    static constexpr std::uint32_t NoSlot = 0xffffffffu;

    struct Entry {
        Collider* collider = nullptr;
        std::uint64_t order = 0;      // when it joined; a collider that leaves and joins again gets a new one
        std::uint32_t proxy = BroadPhase::NullProxy; // NullProxy while its bounds are not sane: left out
        bool dirty = false;           // listed to be read at the next step
        bool changed = false;         // read anew (joined, moved, resized, made a trigger) since the last step
        bool trigger = false;         // as read
        Shape shape;
        Aabb bounds;
    };

    /// What a step compares to see whether a collider's entity moved; kept apart from the entries so that
    /// the comparison reads little memory.
    struct Placement {
        const SceneEntity* entity = nullptr; // nullptr while the slot is free
        std::uint64_t changes = 0;           // the entity's PlacementChanges when last read
    };

    /// A pair of overlapping colliders, the one that joined first first.
    struct Pair {
        std::uint64_t firstOrder;
        std::uint64_t secondOrder;
        std::uint32_t firstSlot;
        std::uint32_t secondSlot;
    };

    /// One side of a new contact as it was when the contact was found.
    struct Side {
        Collider* collider;
        ObjectId id;
        SlotKey key; // stale once the collider left, even if another joined in its slot
    };

    struct Contact {
        Side first;
        Side second;
    };

    void Join(Collider& collider);
    void Leave(Collider& collider);
    /// Lists a joined collider to be read at the next step; it may have moved or its fields changed.
    void MarkDirty(std::uint32_t slot);
    /// Lists a collider whose overlaps the next step looks for again.
    void MarkChanged(std::uint32_t slot);
    void MarkMoved();
    void Refresh(std::uint32_t slot);
    /// Gives the entry the bounds read, putting it in or leaving it out of the broad phase as they are sane or not;
    /// the error line comes when it goes out, or at once when it is joining.
    void Place(std::uint32_t slot, const Aabb& bounds, bool joining);
    void RefreshJoined();
    void FindFreshOverlaps();
    void MergeFreshOverlaps();
    [[nodiscard]] bool Unchanged(std::uint32_t slot, std::uint64_t order) const;
    void Deliver(const Side& receiver, const Side& other);
    [[nodiscard]] bool StillJoined(const Side& side) const;
    [[nodiscard]] Side SideOf(std::uint32_t slot) const;

    BroadPhase _broadPhase;
    SlotTable<Entry> _entries;            // the broad phase's user value is the slot index
    std::vector<Placement> _placements;   // indexed by slot
    std::vector<std::uint32_t> _dirty;    // slots to read at the next step
    std::uint64_t _placementChanges = 0;  // the engine's count when the last step looked
    // Slots read anew since the last step. Outside a step only a join adds one (a cast reads again only these),
    // and a step clears the list: between steps it holds the slots joined since (one left and joined again, twice).
    std::vector<std::uint32_t> _changed;
    bool _leftSinceStep = false;          // whether a collider left since the last step
    std::vector<Pair> _overlaps;          // as of the last step, sorted by join order
    std::vector<Pair> _fresh;             // this step's of the colliders read anew, sorted by join order
    std::vector<Pair> _merged;            // where the next _overlaps is put together
    std::vector<Contact> _contacts;       // this step's new ones, in delivery order
    std::uint64_t _nextOrder = 0;
};

} // namespace platform
