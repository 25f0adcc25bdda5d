#include "platform/physics/BroadPhase.h"

#include <cstdlib>
#include <limits>

namespace platform {

namespace {

// Stored bounds reaching more than this many margins past a proxy's new bounds are refitted, so a shape that
// shrinks does not keep loose bounds for ever.
constexpr float LooseMargins = 4.0f;

} // namespace

BroadPhase::BroadPhase(float margin) : _margin(margin) { assert(margin >= 0.0f); }

std::uint32_t BroadPhase::CreateProxy(const Aabb& bounds, std::uint64_t userData)
{
    const std::uint32_t proxy = AllocateNode();
    _nodes[proxy].bounds = bounds.Expanded(_margin);
    _links[proxy].height = 0;
    _links[proxy].userData = userData;
    InsertLeaf(proxy);
    ++_proxyCount;
    _wideStale = true;
    return proxy;
}

bool BroadPhase::MoveProxy(std::uint32_t proxy, const Aabb& bounds)
{
    assert(IsLiveProxy(proxy));
    const Aabb& stored = _nodes[proxy].bounds;
    if (stored.Contains(bounds) && bounds.Expanded(LooseMargins * _margin).Contains(stored)) return false;
    RemoveLeaf(proxy);
    _nodes[proxy].bounds = bounds.Expanded(_margin);
    InsertLeaf(proxy);
    FollowInWideTree(proxy);
    return true;
}

void BroadPhase::DestroyProxy(std::uint32_t proxy)
{
    assert(IsLiveProxy(proxy));
    RemoveLeaf(proxy);
    FreeNode(proxy);
    --_proxyCount;
    _wideStale = true;
}

std::uint64_t BroadPhase::UserData(std::uint32_t proxy) const
{
    assert(IsLiveProxy(proxy));
    return _links[proxy].userData;
}

const Aabb& BroadPhase::FatBounds(std::uint32_t proxy) const
{
    assert(IsLiveProxy(proxy));
    // Refers to the stored node itself, margin included, so a later move of the proxy changes what
    // the reference reads.
    return _nodes[proxy].bounds;
}

// Both an empty tree and a single leaf give 0.
int BroadPhase::Height() const { return _root == NullNode ? 0 : _links[_root].height; }

bool BroadPhase::IsLiveProxy(std::uint32_t proxy) const
{
    // Height 0 marks a leaf in use, as inner nodes have at least 1. This relies on a default
    // Links, which free nodes hold, having a height other than 0.
    return proxy < _nodes.size() && _links[proxy].height == 0;
}

std::uint32_t BroadPhase::AllocateNode()
{
    if (_freeList == NullNode) {
        assert(_nodes.size() < ProxyFlag);
        _nodes.emplace_back();
        _links.emplace_back();
        return static_cast<std::uint32_t>(_nodes.size() - 1);
    }
    const std::uint32_t node = _freeList;
    _freeList = _links[node].parent;
    _nodes[node] = Node{};
    _links[node] = Links{};
    return node;
}

void BroadPhase::FreeNode(std::uint32_t node)
{
    _nodes[node] = Node{};
    _links[node] = Links{};
    // Freed nodes are reused last in, first out, so the index of a destroyed proxy can soon name
    // another node.
    _links[node].parent = _freeList;
    _freeList = node;
}

// Puts a new inner node in the sibling's place, with the sibling and the leaf as its children. The
// leaf's bounds and height must already be set, as the search and the refit read them.
void BroadPhase::InsertLeaf(std::uint32_t leaf)
{
    if (_root == NullNode) {
        _root = leaf;
        _links[leaf].parent = NullNode;
        return;
    }
    const std::uint32_t sibling = FindSibling(_nodes[leaf].bounds);
    const std::uint32_t oldParent = _links[sibling].parent;
    const std::uint32_t parent = AllocateNode();
    _nodes[parent].child1 = sibling;
    _nodes[parent].child2 = leaf;
    _links[parent].parent = oldParent;
    _links[sibling].parent = parent;
    _links[leaf].parent = parent;
    if (oldParent == NullNode) {
        _root = parent;
    } else {
        ReplaceChild(oldParent, sibling, parent);
    }
    RefitAncestors(parent);
}

// Branch and bound over the tree for the node whose pairing with the new bounds adds the least surface area
// (the new parent's plus every ancestor's growth). Only nodes lower than the balance slack are candidates, so
// the pairing never unbalances the tree by more than one rotation per ancestor can repair.
std::uint32_t BroadPhase::FindSibling(const Aabb& bounds) const
{
    struct Pending {
        std::uint32_t node;
        float inherited; // the growth of the ancestors above the node
    };
    std::array<Pending, StackCapacity> stack;
    std::size_t count = 0;
    stack[count++] = {_root, 0.0f};
    const float ownArea = bounds.SurfaceArea();
    std::uint32_t best = NullNode;
    float bestCost = std::numeric_limits<float>::infinity();
    while (count > 0) {
        const auto [index, inherited] = stack[--count];
        const Node& node = _nodes[index];
        const float combined = Aabb::Union(node.bounds, bounds).SurfaceArea();
        // The first candidate is always taken, so that costs overflowing to infinity still find a sibling.
        if (_links[index].height < BalanceSlack && (best == NullNode || inherited + combined < bestCost)) {
            bestCost = inherited + combined;
            best = index;
        }
        if (node.IsLeaf()) continue;
        const float childInherited = inherited + combined - node.bounds.SurfaceArea();
        if (best != NullNode && childInherited + ownArea >= bestCost) continue;
        assert(count + 2 <= StackCapacity);
        // The child that grows less is searched first: it gives an early bound that prunes the rest.
        const bool firstGrowsLess = Aabb::Union(_nodes[node.child1].bounds, bounds).SurfaceArea()
                                        - _nodes[node.child1].bounds.SurfaceArea()
                                    <= Aabb::Union(_nodes[node.child2].bounds, bounds).SurfaceArea()
                                           - _nodes[node.child2].bounds.SurfaceArea();
        stack[count++] = {firstGrowsLess ? node.child2 : node.child1, childInherited};
        stack[count++] = {firstGrowsLess ? node.child1 : node.child2, childInherited};
    }
    assert(best != NullNode);
    return best;
}

// A leaf's parent would be left with one child, so the sibling moves up into its place and the
// parent is freed. The leaf itself stays allocated, for MoveProxy to reinsert or DestroyProxy to
// free.
void BroadPhase::RemoveLeaf(std::uint32_t leaf)
{
    if (leaf == _root) {
        _root = NullNode;
        return;
    }
    const std::uint32_t parent = _links[leaf].parent;
    const std::uint32_t grandParent = _links[parent].parent;
    const std::uint32_t sibling = _nodes[parent].child1 == leaf ? _nodes[parent].child2 : _nodes[parent].child1;
    _links[sibling].parent = grandParent;
    if (grandParent == NullNode) {
        _root = sibling;
    } else {
        ReplaceChild(grandParent, parent, sibling);
    }
    FreeNode(parent);
    _links[leaf].parent = NullNode;
    // Starts at the lowest node whose subtree changed; with no grandparent the sibling is now the
    // root and nothing needs refitting.
    RefitAncestors(grandParent);
}

// `child` must be one of the node's two children: if it is not the first, the second is
// overwritten.
void BroadPhase::ReplaceChild(std::uint32_t node, std::uint32_t child, std::uint32_t replacement)
{
    Node& current = _nodes[node];
    (current.child1 == child ? current.child1 : current.child2) = replacement;
}

void BroadPhase::RefitAncestors(std::uint32_t node)
{
    while (node != NullNode) {
        // Balancing comes first because a rotation can put another node in this place, and the
        // walk must go on from that one. The children's heights are already current, since the
        // walk goes upwards.
        node = Balance(node);
        Refit(node);
        node = _links[node].parent;
    }
}

// Takes inner nodes only and returns whichever node now tops the subtree. It compares the
// children's heights, so the node's own height may still be stale.
std::uint32_t BroadPhase::Balance(std::uint32_t node)
{
    const Node& current = _nodes[node];
    const int balance = _links[current.child2].height - _links[current.child1].height;
    if (balance > BalanceSlack) return RotateUp(node, current.child2);
    if (balance < -BalanceSlack) return RotateUp(node, current.child1);
    return node;
}

// Lifts the taller child into the node's place; the node keeps its other child and takes one of the taller
// child's children: the shorter one, which always restores the balance, or the other one when that also does
// and makes a smaller box.
std::uint32_t BroadPhase::RotateUp(std::uint32_t node, std::uint32_t tallChild)
{
    const auto height = [&](std::uint32_t index) { return _links[index].height; };
    const std::uint32_t staying = _nodes[node].child1 == tallChild ? _nodes[node].child2 : _nodes[node].child1;
    const std::uint32_t first = _nodes[tallChild].child1;
    const std::uint32_t second = _nodes[tallChild].child2;
    // Suppose the staying child has height 1 and the tall child's children have 3 and 2. Giving
    // away the 2 makes the lowered node 1 + max(1, 2) = 3, level with the kept 3. Giving away the
    // 3 instead makes it 4 beside 2, which needs a slack of at least 2 and a smaller box.
    std::uint32_t give = height(first) > height(second) ? second : first;
    std::uint32_t keep = give == first ? second : first;
    const int swappedLowerHeight = 1 + std::max(height(staying), height(keep));
    if (std::abs(height(keep) - height(staying)) <= BalanceSlack
        && std::abs(swappedLowerHeight - height(give)) <= BalanceSlack
        && Aabb::Union(_nodes[staying].bounds, _nodes[keep].bounds).SurfaceArea()
            < Aabb::Union(_nodes[staying].bounds, _nodes[give].bounds).SurfaceArea()) {
        std::swap(give, keep);
    }

    // Read before the node's parent link is redirected to the tall child below.
    const std::uint32_t above = _links[node].parent;
    _links[tallChild].parent = above;
    if (above == NullNode) {
        _root = tallChild;
    } else {
        ReplaceChild(above, node, tallChild);
    }
    _links[node].parent = tallChild;
    _nodes[tallChild].child1 = node;
    _nodes[tallChild].child2 = keep;
    // The node still lists the tall child here, and that slot is the one the given child takes.
    ReplaceChild(node, tallChild, give);
    _links[give].parent = node;
    // The node is now below the tall child, so it must be refitted first.
    Refit(node);
    Refit(tallChild);
    return tallChild;
}

// For inner nodes only; both children must already have current bounds and heights.
void BroadPhase::Refit(std::uint32_t node)
{
    const std::uint32_t first = _nodes[node].child1;
    const std::uint32_t second = _nodes[node].child2;
    _nodes[node].bounds = Aabb::Union(_nodes[first].bounds, _nodes[second].bounds);
    _links[node].height = 1 + std::max(_links[first].height, _links[second].height);
}

// Each wide node takes a tree node's place and holds its children, or its grandchildren below children that
// are not leaves; the tree nodes two levels down become the next wide nodes. Wide nodes are laid out in the
// order a depth-first walk opens them.
void BroadPhase::RebuildWideTree() const
{
    _wideStale = false;
    _wideNodes.clear();
    _wideWork.clear();
    _wideLeaves.resize(_nodes.size());
    if (_root == NullNode) return;
    _wideWork.emplace_back(_root, NullNode);
    while (!_wideWork.empty()) {
        const auto [treeNode, parentSlot] = _wideWork.back();
        _wideWork.pop_back();
        const auto index = static_cast<std::uint32_t>(_wideNodes.size());
        if (parentSlot != NullNode) _wideNodes[parentSlot / Width].child[parentSlot % Width] = index;
        WideNode& wide = _wideNodes.emplace_back();
        wide.parentSlot = parentSlot;

        std::size_t used = 0;
        const auto place = [&](std::uint32_t node) {
            const Aabb& bounds = _nodes[node].bounds;
            const auto slot = static_cast<std::uint32_t>(index * Width + used);
            wide.SetChildBounds(used++, bounds);
            if (_nodes[node].IsLeaf()) {
                wide.child[slot % Width] = node | ProxyFlag;
                _wideLeaves[node] = {slot, bounds};
            } else {
                _wideWork.emplace_back(node, slot);
            }
        };
        const Node& top = _nodes[treeNode];
        if (top.IsLeaf()) {
            place(treeNode);
            continue;
        }
        for (const std::uint32_t child : {top.child1, top.child2}) {
            if (_nodes[child].IsLeaf()) {
                place(child);
            } else {
                place(_nodes[child].child1);
                place(_nodes[child].child2);
            }
        }
    }
}

void BroadPhase::FollowInWideTree(std::uint32_t proxy)
{
    if (_wideStale) return;
    const WideLeaf& leaf = _wideLeaves[proxy];
    const Aabb& bounds = _nodes[proxy].bounds;
    if (!bounds.Overlaps(leaf.home)) {
        _wideStale = true;
        return;
    }
    std::uint32_t slot = leaf.slot;
    _wideNodes[slot / Width].SetChildBounds(slot % Width, bounds);
    for (std::uint32_t node = slot / Width; (slot = _wideNodes[node].parentSlot) != NullNode; node = slot / Width) {
        _wideNodes[slot / Width].SetChildBounds(slot % Width, _wideNodes[node].Bounds());
    }
}

void BroadPhase::WideNode::SetChildBounds(std::size_t place, const Aabb& bounds)
{
    for (int axis = 0; axis < 3; ++axis) {
        faces[0][axis][place] = bounds.min[axis];
        faces[1][axis][place] = bounds.max[axis];
    }
}

Aabb BroadPhase::WideNode::Bounds() const
{
    Aabb bounds;
    for (int axis = 0; axis < 3; ++axis) {
        bounds.min[axis] = std::min({faces[0][axis][0], faces[0][axis][1], faces[0][axis][2], faces[0][axis][3]});
        bounds.max[axis] = std::max({faces[1][axis][0], faces[1][axis][1], faces[1][axis][2], faces[1][axis][3]});
    }
    return bounds;
}

} // namespace platform
