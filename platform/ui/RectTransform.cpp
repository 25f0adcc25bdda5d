/*
 * Derives a rectangle's size and corners from its anchors, pivot, anchoredPosition and sizeDelta
 * on demand, so Size() climbs the parent chain on each call and setters write back only to those
 * fields.
 */
#include "platform/ui/RectTransform.h"

#include "platform/core/SceneEntity.h"

namespace platform {

RectTransform& RectTransform::Require(SceneEntity& entity)
{
    if (auto* existing = entity.GetComponent<RectTransform>()) return *existing;
    return entity.AddComponent<RectTransform>();
}

void RectTransform::SetOffsetMin(glm::vec2 offset)
{
    // Taken before either field changes, as OffsetMin() reads both; with pivot 0.5, a change of 10
    // takes 10 off sizeDelta and adds 5 to anchoredPosition, leaving OffsetMax() unchanged.
    const glm::vec2 change = offset - OffsetMin();
    sizeDelta -= change;
    anchoredPosition += change * (glm::vec2(1.0f) - pivot);
}

void RectTransform::SetOffsetMax(glm::vec2 offset)
{
    const glm::vec2 change = offset - OffsetMax();
    sizeDelta += change;
    anchoredPosition += change * pivot;
}

glm::vec2 RectTransform::ParentSize() const
{
    const SceneEntity* parent = Entity().Parent();
    const RectTransform* parentRect = parent ? parent->GetComponent<RectTransform>() : nullptr;
    return parentRect ? parentRect->Size() : glm::vec2(0.0f);
}

glm::vec2 RectTransform::Size() const { return ParentSize() * (anchorMax - anchorMin) + sizeDelta; }

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size)
{
    const int i = axis == Axis::Horizontal ? 0 : 1;
    // Under a parent 200 wide with anchors 0 and 1, size 150 stores -50.
    sizeDelta[i] = size - ParentSize()[i] * (anchorMax[i] - anchorMin[i]);
}

void RectTransform::SetSize(glm::vec2 size)
{
    SetSizeWithCurrentAnchors(Axis::Horizontal, size.x);
    SetSizeWithCurrentAnchors(Axis::Vertical, size.y);
}

void RectTransform::PlaceFromParentEdge(Edge edge, float inset, float size)
{
    const int i = edge == Edge::Left || edge == Edge::Right ? 0 : 1;
    const bool far = edge == Edge::Right || edge == Edge::Top; // the edge at anchor 1
    anchorMin[i] = far ? 1.0f : 0.0f;
    anchorMax[i] = anchorMin[i];
    sizeDelta[i] = size;
    // Inset 10, size 40 and pivot 0.5 give 30, or -30 from a far edge.
    anchoredPosition[i] = far ? -inset - size * (1.0f - pivot[i]) : inset + size * pivot[i];
}

} // namespace platform
