#pragma once

#include "platform/physics/Aabb.h"

#include <glm/vec3.hpp>

#include <algorithm>
#include <array>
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
/// proxy whose stored bounds are touched, leaving exact tests to the caller, and never allocate.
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

    struct Ray {
        glm::vec3 origin;
        glm::vec3 inverseDirection; // infinite along an axis the ray runs parallel to
        std::array<int, 3> nearSide; // per axis, 1 when the ray enters a box through its max face
    };

    [[nodiscard]] static Ray MakeRay(glm::vec3 origin, glm::vec3 direction);
    // The distance at which the ray enters the box, when that is within maxDistance, else a negative value.
    [[nodiscard]] static float EntryDistance(const Ray& ray, const Aabb& box, float maxDistance);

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

    std::vector<Node> _nodes;
    std::vector<Links> _links; // parallel to _nodes
    std::uint32_t _root = NullNode;
    std::uint32_t _freeList = NullNode;
    std::size_t _proxyCount = 0;
    float _margin;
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
    const Ray ray = MakeRay(origin, direction);
    // Two arrays rather than one of pairs: a pair written as two values and read back as one would wait on
    // the store buffer at every pop.
    std::array<std::uint32_t, StackCapacity> pendingNodes;
    std::array<float, StackCapacity> pendingEntries;
    std::size_t count = 0;
    const auto push = [&](std::uint32_t node, float entry) {
        pendingNodes[count] = node;
        pendingEntries[count] = entry;
        ++count;
    };
    const float rootEntry = EntryDistance(ray, _nodes[_root].bounds, maxDistance);
    if (rootEntry < 0.0f) return;
    push(_root, rootEntry);
    while (count > 0) {
        --count;
        // A hit found since this node was pushed may already be nearer than the node.
        if (pendingEntries[count] > maxDistance) continue;
        const std::uint32_t index = pendingNodes[count];
        const Node& node = _nodes[index];
        if (node.IsLeaf()) {
            maxDistance = std::min(maxDistance, std::invoke(callback, index, maxDistance));
            continue;
        }
        const float entry1 = EntryDistance(ray, _nodes[node.child1].bounds, maxDistance);
        const float entry2 = EntryDistance(ray, _nodes[node.child2].bounds, maxDistance);
        assert(count + 2 <= StackCapacity);
        // Push the farther child first so the nearer one is visited next.
        if (entry1 >= 0.0f && entry2 >= 0.0f) {
            if (entry1 <= entry2) {
                push(node.child2, entry2);
                push(node.child1, entry1);
            } else {
                push(node.child1, entry1);
                push(node.child2, entry2);
            }
        } else if (entry1 >= 0.0f) {
            push(node.child1, entry1);
        } else if (entry2 >= 0.0f) {
            push(node.child2, entry2);
        }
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

// Without branches, as a traversal tests two boxes a node. Along a parallel axis the slab distances are
// infinite, so an origin outside the slab gives no entry; an origin on its face gives 0 * infinity, a NaN
// that max and min pass over, so the face counts as inside.
inline float BroadPhase::EntryDistance(const Ray& ray, const Aabb& box, float maxDistance)
{
    const glm::vec3 faces[2] = {box.min, box.max};
    float entry = 0.0f;
    float exit = maxDistance;
    for (int i = 0; i < 3; ++i) {
        const float enter = (faces[ray.nearSide[i]][i] - ray.origin[i]) * ray.inverseDirection[i];
        const float leave = (faces[1 - ray.nearSide[i]][i] - ray.origin[i]) * ray.inverseDirection[i];
        entry = std::max(entry, enter);
        exit = std::min(exit, leave);
    }
    return entry <= exit ? entry : -1.0f;
}

} // namespace platform
