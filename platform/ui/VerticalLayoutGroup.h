#pragma once

#include "platform/core/Component.h"
#include "platform/core/FieldCodec.h"
#include "platform/ui/RectOffset.h"
#include "platform/ui/TextAnchor.h"

namespace platform {

/// Stacks the rectangles of its entity's children from top to bottom inside `padding`, `spacing` apart,
/// aligned by `childAlignment`. Along each axis the group may control the children's sizes (setting
/// them from their layout elements) and force them to expand into the free space.
class VerticalLayoutGroup : public Component {
public:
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
};

} // namespace platform
