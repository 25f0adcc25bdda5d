#pragma once

#include "platform/core/Component.h"
#include "platform/content/FieldCodec.h"

namespace platform {

/// Lets pointer rays hit the graphics of the canvas on its entity; a graphic seen from behind is passed
/// over while `ignoreReversedGraphics` holds.
class GraphicRaycaster : public Component {
public:
    template <typename T>
    static void Reflect(TypeBuilder<T>& type)
    {
        type.Field("ignoreReversedGraphics", &GraphicRaycaster::ignoreReversedGraphics);
    }

    bool ignoreReversedGraphics = true;
};

} // namespace platform
