#include "platform/ui/VerticalLayoutGroup.h"

#include "platform/core/SceneEntity.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <cstddef>

namespace platform {

namespace {

struct Child {
    RectTransform* rect;
    const LayoutElement* element; // nullptr when the child has no enabled one
};

struct Sizes {
    float min = 0.0f;
    float preferred = 0.0f;
    float flexible = 0.0f;
};

/// What the group does along one axis of its rectangle.
struct Axis {
    int index;                 // 0 across the stack (widths), 1 along it (heights)
    RectTransform::Edge edge;  // the edge positions count from: left or top
    float size;                // the group's own size along the axis
    float start;               // the padding at that edge
    float padding;             // the paddings at both ends
    float alignment;           // 0 at that edge, 0.5 centred, 1 at the other end
    bool control;
    bool expand;
};

/// Calls visit(child) for each child the group lays out, in order. Walking the children again, rather than
/// keeping them in a list, lets the group lay out every frame without allocating.
template <typename Visit>
void ForEachLaidOut(const SceneEntity& group, Visit visit)
{
    for (const auto& entity : group.Children()) {
        auto* rect = entity->GetComponent<RectTransform>();
        const auto* element = entity->GetComponent<LayoutElement>();
        if (element && !element->IsEnabled()) element = nullptr;
        if (!rect || !entity->IsActiveInHierarchy() || (element && element->ignoreLayout)) continue;
        visit(Child{rect, element});
    }
}

/// A negative layout-element value asks for nothing.
float Asked(float value) { return std::max(value, 0.0f); }

Sizes ChildSizes(const Child& child, const Axis& axis)
{
    Sizes sizes;
    if (!axis.control) {
        sizes.min = sizes.preferred = child.rect->sizeDelta[axis.index];
    } else if (const LayoutElement* element = child.element) {
        const bool across = axis.index == 0;
        sizes.min = Asked(across ? element->minWidth : element->minHeight);
        sizes.preferred = std::max(sizes.min, Asked(across ? element->preferredWidth : element->preferredHeight));
        sizes.flexible = Asked(across ? element->flexibleWidth : element->flexibleHeight);
    }
    if (axis.expand) sizes.flexible = std::max(sizes.flexible, 1.0f);
    return sizes;
}

/// Where a block of `extent` begins when it is aligned in the space inside the padding.
float StartOffset(const Axis& axis, float extent) { return axis.start + (axis.size - extent - axis.padding) * axis.alignment; }

/// Gives a child the cell from `position` of `cellSize`: the whole cell when the group controls the size,
/// else its own size aligned in the cell.
void Place(RectTransform& rect, const Axis& axis, float position, float cellSize)
{
    if (axis.control) return rect.PlaceFromParentEdge(axis.edge, position, cellSize);
    const float own = rect.sizeDelta[axis.index];
    rect.PlaceFromParentEdge(axis.edge, position + (cellSize - own) * axis.alignment, own);
}

/// Across the stack every child gets the inner width (within its minimum and, unless flexible, its
/// preferred size), aligned on its own.
void PlaceAcross(const SceneEntity& group, const Axis& axis)
{
    const float inner = axis.size - axis.padding;
    ForEachLaidOut(group, [&](const Child& child) {
        const Sizes sizes = ChildSizes(child, axis);
        const float most = sizes.flexible > 0.0f ? axis.size : sizes.preferred;
        const float size = inner < sizes.min ? sizes.min : std::min(inner, most);
        Place(*child.rect, axis, StartOffset(axis, size), size);
    });
}

/// Along the stack the children follow each other `spacing` apart: between their minimum and preferred
/// sizes when the space is short, preferred plus a share of the surplus by flexibility when it is not; a
/// surplus that no child takes aligns the whole stack.
void PlaceAlong(const SceneEntity& group, const Axis& axis, float spacing)
{
    float totalMin = axis.padding;
    float totalPreferred = axis.padding;
    float totalFlexible = 0.0f;
    std::size_t count = 0;
    ForEachLaidOut(group, [&](const Child& child) {
        const Sizes asked = ChildSizes(child, axis);
        totalMin += asked.min + spacing;
        totalPreferred += asked.preferred + spacing;
        totalFlexible += asked.flexible;
        ++count;
    });
    if (count > 0) {
        totalMin -= spacing;
        totalPreferred -= spacing;
    }
    totalPreferred = std::max(totalMin, totalPreferred);

    float position = axis.start;
    float perFlexible = 0.0f;
    if (const float surplus = axis.size - totalPreferred; surplus > 0.0f) {
        if (totalFlexible == 0.0f) position = StartOffset(axis, totalPreferred - axis.padding);
        else perFlexible = surplus / totalFlexible;
    }
    const float towardsPreferred =
        totalMin == totalPreferred ? 0.0f : std::clamp((axis.size - totalMin) / (totalPreferred - totalMin), 0.0f, 1.0f);
    // Placing a child changes no child's asked sizes, so they are asked again rather than kept.
    ForEachLaidOut(group, [&](const Child& child) {
        const Sizes asked = ChildSizes(child, axis);
        const float size = asked.min + (asked.preferred - asked.min) * towardsPreferred + asked.flexible * perFlexible;
        Place(*child.rect, axis, position, size);
        position += size + spacing;
    });
}

} // namespace

void VerticalLayoutGroup::LayOut()
{
    const auto* own = Entity().GetComponent<RectTransform>();
    if (!own) return;
    const glm::vec2 size = own->Size();
    const auto alignment = static_cast<int>(childAlignment);
    PlaceAcross(Entity(), Axis{0, RectTransform::Edge::Left, size.x, static_cast<float>(padding.left),
                               static_cast<float>(padding.left + padding.right), static_cast<float>(alignment % 3) * 0.5f,
                               childControlWidth, childForceExpandWidth});
    PlaceAlong(Entity(),
               Axis{1, RectTransform::Edge::Top, size.y, static_cast<float>(padding.top),
                    static_cast<float>(padding.top + padding.bottom), static_cast<float>(alignment / 3) * 0.5f,
                    childControlHeight, childForceExpandHeight},
               spacing);
}

void VerticalLayoutGroup::LayOutTrees(std::span<const std::unique_ptr<SceneEntity>> roots)
{
    for (const auto& root : roots)
        for (VerticalLayoutGroup* group : root->GetComponentsInChildren<VerticalLayoutGroup>(false))
            if (group->IsEnabled()) group->LayOut();
}

} // namespace platform
