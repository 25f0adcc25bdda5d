#pragma once

#include "platform/physics/Aabb.h"

#include <glm/vec3.hpp>

#include <algorithm>
#include <array>
#include <bit>
#include <cassert>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <type_traits>
#include <utility>
#include <vector>

namespace platform {

/// A spatial index of proxies, each an id with bounds and a user value, answering which proxies a box or a ray may
/// touch. Stored bounds are the given bounds grown by a margin, so small moves cost nothing; queries report every
/// proxy whose stored bounds are touched, leaving exact tests to the caller. Queries never allocate, except a ray
/// query that remakes what ray queries read (see below) when that needs more room than it ever had.
class BroadPhase {
public:
    /// The id no proxy ever has.
    static constexpr std::uint32_t NullProxy = 0xffffffffu;
    /// The default distance by which stored bounds reach past the given bounds, in metres.
    static constexpr float DefaultMargin = 0.1f;

    /// An empty index whose stored bounds reach margin (>= 0) past the bounds given.
    explicit BroadPhase(float margin = DefaultMargin);

    /// Adds a proxy with the given bounds and an opaque value of the caller's choosing; ids of destroyed proxies
    /// are handed out again.
    std::uint32_t CreateProxy(const Aabb& bounds, std::uint64_t userData);
    /// Gives a live proxy new bounds; true when its stored bounds had to change because the new bounds left them
    /// or became much smaller.
    bool MoveProxy(std::uint32_t proxy, const Aabb& bounds);
    /// Removes a live proxy; its id may be handed out again.
    void DestroyProxy(std::uint32_t proxy);

    /// The value given when the live proxy was created.
    [[nodiscard]] std::uint64_t UserData(std::uint32_t proxy) const;
    /// The stored (grown) bounds of a live proxy, the ones queries test.
    [[nodiscard]] const Aabb& FatBounds(std::uint32_t proxy) const;
    /// The number of live proxies.
    [[nodiscard]] std::size_t ProxyCount() const { return _proxyCount; }
    /// The number of levels below the root of the tree; 0 when it holds one proxy or none.
    [[nodiscard]] int Height() const;

    /// Calls callback(id) -> bool for each proxy whose stored bounds overlap bounds, until it returns false.
    /// The callback must not change the index.
    template <typename Callback>
    void QueryAabb(const Aabb& bounds, Callback&& callback) const;

    /// Calls callback(id, maxDistance) -> float for proxies whose stored bounds the ray with unit direction enters
    /// within maxDistance, searching nearer parts of the tree first. The callback returns the distance to go on
    /// searching within: the maxDistance it got, or a nearer hit's distance so that anything behind the hit is
    /// skipped; a negative value stops the query. The callback must not change the index.
    template <typename Callback>
    void QueryRay(glm::vec3 origin, glm::vec3 direction, float maxDistance, Callback&& callback) const;

private:
    static constexpr std::uint32_t NullNode = NullProxy;
    // The heights of two siblings differ by at most this much. A little slack lets the tree follow the surface
    // area cost more closely than a strictly balanced one, yet its height stays below 1.82 * log2(proxies) + 2.
    static constexpr int BalanceSlack = 2;
    // Heights stay below 56 for any 32-bit id space, and a traversal holds at most one pending node per level.
    static constexpr std::size_t StackCapacity = 64;

    // The part of a node that queries read; the rest lives apart so more of the tree shares each cache line.
    struct Node {
        Aabb bounds;
        std::uint32_t child1 = NullNode;
        std::uint32_t child2 = NullNode;

        [[nodiscard]] bool IsLeaf() const { return child1 == NullNode; }
    };

    struct Links {
        std::uint32_t parent = NullNode; // the next free node while the node is free
        std::int32_t height = -1; // 0 for a leaf (a proxy), -1 for a free node
        std::uint64_t userData = 0;
    };

    // The tree as ray queries read it: each node holds the bounds of up to four children (the grandchildren of a
    // tree node, or its children where they are leaves) side by side, axis by axis, so that one load brings all
    // four and they are tested together. It is a copy, made again by the first ray query after proxies were
    // created or destroyed. A proxy that moves is followed in place, its new bounds refitted up the copy, as long
    // as they still overlap its bounds when the copy was made; one that went further makes the copy stale, so
    // that the copy's layout never strays far from the tree's.
    static constexpr std::size_t Width = 4;
    // Marks a wide node's child that is a proxy rather than another wide node.
    static constexpr std::uint32_t ProxyFlag = 0x80000000u;
    // A wide traversal leaves at most three children waiting per level of the copy, which has half the tree's
    // levels, rounded up.
    static constexpr std::size_t WideStackCapacity = 3 * (StackCapacity / 2 + 1);

    // Four floats handled as one value: the compilers test the four children's boxes in one go with it.
    using Lanes = float __attribute__((vector_size(4 * sizeof(float))));
    static_assert(sizeof(Lanes) == Width * sizeof(float));

    struct alignas(64) WideNode {
        // A node of empty children: an empty child's box runs from +infinity to -infinity, which no ray enters.
        WideNode()
        {
            faces[0].fill(Lanes{} + std::numeric_limits<float>::infinity());
            faces[1].fill(Lanes{} - std::numeric_limits<float>::infinity());
            child.fill(NullNode);
        }

        // faces[0][axis] holds the children's min along the axis, faces[1][axis] their max.
        std::array<std::array<Lanes, 3>, 2> faces;
        std::array<std::uint32_t, Width> child;
        // Where the parent holds this node: the parent's index times Width plus the child's place in it.
        std::uint32_t parentSlot = NullNode;

        void SetChildBounds(std::size_t place, const Aabb& bounds);
        [[nodiscard]] Aabb Bounds() const;
    };

    // A proxy's place in the wide copy and its stored bounds when the copy was made.
    struct WideLeaf {
        std::uint32_t slot = NullNode;
        Aabb home;
    };

    struct Ray {
        glm::vec3 origin;
        glm::vec3 inverseDirection; // infinite along an axis the ray runs parallel to
        std::array<int, 3> nearSide; // per axis, 1 when the ray enters a box through its max face
    };

    [[nodiscard]] static Ray MakeRay(glm::vec3 origin, glm::vec3 direction);
    // The distances at which the ray enters each child's box, within maxDistance, else negative values.
    [[nodiscard]] static Lanes EntryDistances(const Ray& ray, const WideNode& node, float maxDistance);

    [[nodiscard]] bool IsLiveProxy(std::uint32_t proxy) const;
    std::uint32_t AllocateNode();
    void FreeNode(std::uint32_t node);
    void InsertLeaf(std::uint32_t leaf);
    [[nodiscard]] std::uint32_t FindSibling(const Aabb& bounds) const;
    void RemoveLeaf(std::uint32_t leaf);
    void ReplaceChild(std::uint32_t node, std::uint32_t child, std::uint32_t replacement);
    void RefitAncestors(std::uint32_t node);
    std::uint32_t Balance(std::uint32_t node);
    std::uint32_t RotateUp(std::uint32_t node, std::uint32_t tallChild);
    void Refit(std::uint32_t node);
    void RebuildWideTree() const;
    void FollowInWideTree(std::uint32_t proxy);

    std::vector<Node> _nodes;
    std::vector<Links> _links; // parallel to _nodes
    std::uint32_t _root = NullNode;
    std::uint32_t _freeList = NullNode;
    std::size_t _proxyCount = 0;
    float _margin;
    // The wide copy of the tree and what rebuilding it needs; a cache, so const queries may remake it.
    mutable std::vector<WideNode> _wideNodes;
    mutable std::vector<WideLeaf> _wideLeaves; // by proxy id
    mutable std::vector<std::pair<std::uint32_t, std::uint32_t>> _wideWork; // (tree node, where its index goes)
    mutable bool _wideStale = true;
};

template <typename Callback>
void BroadPhase::QueryAabb(const Aabb& bounds, Callback&& callback) const
{
    static_assert(std::is_invocable_r_v<bool, Callback&, std::uint32_t>, "callback(id) must return bool");
    if (_root == NullNode) return;
    std::array<std::uint32_t, StackCapacity> stack;
    std::size_t count = 0;
    stack[count++] = _root;
    while (count > 0) {
        const std::uint32_t index = stack[--count];
        const Node& node = _nodes[index];
        if (!node.bounds.Overlaps(bounds)) continue;
        if (node.IsLeaf()) {
            if (!std::invoke(callback, index)) return;
            continue;
        }
        assert(count + 2 <= StackCapacity);
        stack[count++] = node.child1;
        stack[count++] = node.child2;
    }
}

template <typename Callback>
void BroadPhase::QueryRay(glm::vec3 origin, glm::vec3 direction, float maxDistance, Callback&& callback) const
{
    static_assert(std::is_invocable_r_v<float, Callback&, std::uint32_t, float>,
        "callback(id, maxDistance) must return float");
    if (_root == NullNode) return;
    if (_wideStale) RebuildWideTree();
    const Ray ray = MakeRay(origin, direction);
    // Each pending child is one key: its entry distance's bits above its index. Entries are never below +0, so
    // keys order as their entries do, and a miss (a negative entry) orders after every entry.
    const auto key = [](float entry, std::uint32_t child) {
        return static_cast<std::uint64_t>(std::bit_cast<std::uint32_t>(entry)) << 32 | child;
    };
    constexpr std::uint64_t FirstMissKey = std::uint64_t{1} << 63;
    const auto entryOf = [](std::uint64_t pendingKey) {
        return std::bit_cast<float>(static_cast<std::uint32_t>(pendingKey >> 32));
    };
    std::array<std::uint64_t, WideStackCapacity> pending;
    std::size_t count = 0;
    std::uint64_t next = key(0.0f, 0);
    for (;;) {
        const auto child = static_cast<std::uint32_t>(next);
        if ((child & ProxyFlag) != 0) {
            maxDistance = std::min(maxDistance, std::invoke(callback, child & ~ProxyFlag, maxDistance));
        } else {
            const WideNode& node = _wideNodes[child];
            const Lanes entries = EntryDistances(ray, node, maxDistance);
            std::array<std::uint64_t, Width> keys;
            for (std::size_t i = 0; i < Width; ++i) keys[i] = key(entries[i], node.child[i]);
            // Which children the ray enters, and in what order, is as likely one way as another, so a sorting
            // network of masked swaps and counted pushes keep branches out of it.
            const auto order = [&](std::size_t a, std::size_t b) {
                const std::uint64_t swap = (keys[a] ^ keys[b]) & (std::uint64_t{0} - (keys[b] < keys[a]));
                keys[a] ^= swap;
                keys[b] ^= swap;
            };
            order(0, 1);
            order(2, 3);
            order(0, 2);
            order(1, 3);
            order(1, 2);
            // The nearest child is visited next; the others wait, the farthest at the bottom.
            assert(count + Width - 1 <= WideStackCapacity);
            for (std::size_t i = Width - 1; i > 0; --i) {
                pending[count] = keys[i];
                count += keys[i] < FirstMissKey ? 1 : 0;
            }
            if (keys[0] < FirstMissKey) {
                next = keys[0];
                continue;
            }
        }
        // On with the nearest waiting child, unless a hit found since it waited is nearer.
        do {
            if (count == 0) return;
            next = pending[--count];
        } while (entryOf(next) > maxDistance);
    }
}

inline BroadPhase::Ray BroadPhase::MakeRay(glm::vec3 origin, glm::vec3 direction)
{
    Ray ray{origin, glm::vec3(0.0f), {}};
    for (int i = 0; i < 3; ++i) {
        // Near-zero components count as parallel, so 1/d is exactly infinite rather than merely huge.
        const bool parallel = std::abs(direction[i]) < 1e-20f;
        ray.inverseDirection[i] = parallel ? std::copysign(std::numeric_limits<float>::infinity(), direction[i])
                                           : 1.0f / direction[i];
        ray.nearSide[i] = std::signbit(direction[i]) ? 1 : 0;
    }
    return ray;
}

// Without branches, lane by lane. Along a parallel axis the slab distances are infinite, so an origin outside
// the slab gives no entry; an origin on its face gives 0 * infinity, a NaN that the selects pass over, so the
// face counts as inside.
inline BroadPhase::Lanes BroadPhase::EntryDistances(const Ray& ray, const WideNode& node, float maxDistance)
{
    Lanes entry{};
    Lanes exit = Lanes{} + maxDistance;
    for (int axis = 0; axis < 3; ++axis) {
        const Lanes enter = (node.faces[ray.nearSide[axis]][axis] - ray.origin[axis]) * ray.inverseDirection[axis];
        const Lanes leave = (node.faces[1 - ray.nearSide[axis]][axis] - ray.origin[axis]) * ray.inverseDirection[axis];
        entry = entry < enter ? enter : entry;
        exit = leave < exit ? leave : exit;
    }
    return entry <= exit ? entry : Lanes{} - 1.0f;
}

} // namespace platform
