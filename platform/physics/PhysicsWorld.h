#pragma once

#include "platform/core/ObjectId.h"
#include "platform/physics/Aabb.h"
#include "platform/physics/BroadPhase.h"
#include "platform/physics/Shape.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <vector>

namespace platform {

class Collider;

/// The nearest collider a ray cast touched.
struct RaycastHit {
    Collider* collider = nullptr;
    /// Along the ray from its origin, in metres; 0 when the ray starts inside the collider.
    float distance = 0.0f;
    /// The world point where the ray first touches the collider.
    glm::vec3 point{0.0f};
};

/// Whether a ray cast reports trigger colliders or passes through them.
enum class TriggerHits { Ignore, Collide };

/// The colliders taking part, their ray casts, and the physics step of the frame loop that finds new contacts.
///
/// The world reads a collider's placement and size when it joins and again at the start of each step; a ray cast
/// sees colliders as read then, except that one joined since the last step is read again before each cast.
class PhysicsWorld {
public:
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
    /// returns false. Equally near colliders go to the one that joined first.
    bool Raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance, RaycastHit& hit,
                 std::uint32_t layerMask = 0xffffffffu, TriggerHits triggers = TriggerHits::Collide);

private:
    friend class Collider;

    static constexpr std::uint32_t NoSlot = 0xffffffffu;

    struct Entry {
        Collider* collider = nullptr; // nullptr while the slot is free
        std::uint64_t order = 0;      // when it joined; a collider that leaves and joins again gets a new one
        std::uint32_t proxy = BroadPhase::NullProxy;
        Shape shape;
        Aabb bounds;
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
        std::uint64_t order;
        std::uint32_t slot;
    };

    struct Contact {
        Side first;
        Side second;
    };

    struct Joined {
        std::uint32_t slot;
        std::uint64_t order;
    };

    void Join(Collider& collider);
    void Leave(Collider& collider);
    void Refresh(std::uint32_t slot);
    void RefreshJoined();
    void FindOverlaps();
    void FindNewContacts();
    void Deliver(const Side& receiver, const Side& other);
    [[nodiscard]] bool StillJoined(const Side& side) const;
    [[nodiscard]] Side SideOf(std::uint32_t slot) const;

    BroadPhase _broadPhase;
    std::vector<Entry> _entries;          // indexed by slot; the broad phase's user value is the slot
    std::vector<std::uint32_t> _freeSlots;
    std::vector<Joined> _joinedSinceStep;
    std::vector<Pair> _overlaps;          // this step's, sorted by join order
    std::vector<Pair> _previousOverlaps;  // the previous step's, sorted by join order
    std::vector<Contact> _contacts;       // this step's new ones, in delivery order
    std::uint64_t _nextOrder = 0;
};

} // namespace platform
