#pragma once

#include "platform/core/Component.h"
#include "platform/content/FieldCodec.h"

#include <glm/vec2.hpp>

namespace platform {

/// The rectangle of a user-interface entity, placed relative to its parent's rectangle.
///
/// The anchors are fractions of the parent's rectangle (from (0, 0), the lower left corner, to (1, 1));
/// the pivot is a fraction of the entity's own rectangle. The authored fields are the anchors, the pivot,
/// `anchoredPosition` (the pivot's offset from the anchor point) and `sizeDelta` (the size beyond the
/// span of the anchors). The corner offsets follow from them:
///   offsetMin = anchoredPosition - sizeDelta * pivot,
///   offsetMax = anchoredPosition + sizeDelta * (1 - pivot),
/// so sizeDelta = offsetMax - offsetMin, and setting a corner keeps the other corner where it is.
class RectTransform : public Component {
public:
    enum class Axis { Horizontal, Vertical };
    enum class Edge { Left, Right, Top, Bottom };

    /// The entity's rect transform, added now when it has none.
    static RectTransform& Require(SceneEntity& entity);

    /// The lower left corner's offset from the lower left anchor.
    [[nodiscard]] glm::vec2 OffsetMin() const { return anchoredPosition - sizeDelta * pivot; }
    /// The upper right corner's offset from the upper right anchor.
    [[nodiscard]] glm::vec2 OffsetMax() const { return anchoredPosition + sizeDelta * (glm::vec2(1.0f) - pivot); }
    /// Moves the lower left corner, keeping the upper right one.
    void SetOffsetMin(glm::vec2 offset);
    /// Moves the upper right corner, keeping the lower left one.
    void SetOffsetMax(glm::vec2 offset);

    /// The rectangle's size: the anchors' span of the parent's size plus sizeDelta; without a parent
    /// rectangle the span counts as nothing, so the size is sizeDelta.
    [[nodiscard]] glm::vec2 Size() const;
    /// Gives the rectangle this size along one axis under the current anchors, about the pivot.
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    /// Gives the rectangle this size along both axes under the current anchors, about the pivot.
    void SetSize(glm::vec2 size);
    /// Anchors the rectangle to one edge of its parent along that edge's axis and places it `inset` in from
    /// that edge with this size along the axis; the other axis is left as it is.
    void PlaceFromParentEdge(Edge edge, float inset, float size);

    template <typename T>
    static void Reflect(TypeBuilder<T>& type)
    {
        type.Field("anchorMin", &RectTransform::anchorMin)
            .Field("anchorMax", &RectTransform::anchorMax)
            .Field("pivot", &RectTransform::pivot)
            .Field("anchoredPosition", &RectTransform::anchoredPosition)
            .Field("sizeDelta", &RectTransform::sizeDelta);
    }

    glm::vec2 anchorMin{0.5f, 0.5f};
    glm::vec2 anchorMax{0.5f, 0.5f};
    glm::vec2 pivot{0.5f, 0.5f};
    glm::vec2 anchoredPosition{0.0f, 0.0f};
    glm::vec2 sizeDelta{100.0f, 100.0f};

private:
    [[nodiscard]] glm::vec2 ParentSize() const;
};

} // namespace platform
