#pragma once

#include "platform/core/Component.h"
#include "platform/content/FieldCodec.h"
#include "platform/ui/RectOffset.h"
#include "platform/ui/TextAnchor.h"

#include <memory>
#include <span>

namespace platform {

class SceneEntity;

/// Stacks the rectangles of its entity's children from top to bottom inside `padding`, `spacing` apart,
/// aligned by `childAlignment`. Along each axis the group may control the children's sizes (setting
/// them from their layout elements) and force them to expand into the free space.
///
/// The children laid out are the active ones with a rect transform whose layout element (if any) does not
/// ignore layout. The group anchors each of them to its upper left corner and sets its position, and its
/// size along the axes it controls; the sizes it does not control stay as set. A child's minimum,
/// preferred and flexible sizes come from its layout element (a negative value counts as 0); texts and
/// images ask for no size of their own. Without a rect transform of its own the group does nothing.
///
/// The group lays out when it is enabled and again in every frame step while it is enabled and active, so
/// a change to the group, its rectangle or its children shows from the next frame on.
class VerticalLayoutGroup : public Component {
public:
    /// Lays out the children now.
    void LayOut();
    /// Lays out every enabled group on an active entity of these trees, parents before children: what a
    /// frame step does for live groups, for trees that are not live (the authoring tool's scene).
    static void LayOutTrees(std::span<const std::unique_ptr<SceneEntity>> roots);

    template <typename T>
    static void Reflect(TypeBuilder<T>& type)
    {
        type.Field("padding", &VerticalLayoutGroup::padding)
            .Field("spacing", &VerticalLayoutGroup::spacing)
            .Field("childAlignment", &VerticalLayoutGroup::childAlignment)
            .Field("childControlWidth", &VerticalLayoutGroup::childControlWidth)
            .Field("childControlHeight", &VerticalLayoutGroup::childControlHeight)
            .Field("childForceExpandWidth", &VerticalLayoutGroup::childForceExpandWidth)
            .Field("childForceExpandHeight", &VerticalLayoutGroup::childForceExpandHeight);
    }

    RectOffset padding;
    float spacing = 0.0f;
    TextAnchor childAlignment = TextAnchor::UpperLeft;
    bool childControlWidth = true;
    bool childControlHeight = true;
    bool childForceExpandWidth = true;
    bool childForceExpandHeight = true;

protected:
    void OnEnabled() override { LayOut(); }
    void OnFrame() override { LayOut(); }
};

} // namespace platform
