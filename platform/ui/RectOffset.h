#pragma once

#include "platform/content/FieldCodec.h"

namespace platform {

/// Inner margins of a rectangle, in its units, one per side.
struct RectOffset {
    static void Reflect(TypeBuilder<RectOffset>& type)
    {
        type.Field("left", &RectOffset::left)
            .Field("right", &RectOffset::right)
            .Field("top", &RectOffset::top)
            .Field("bottom", &RectOffset::bottom);
    }

    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;

    friend constexpr bool operator==(const RectOffset&, const RectOffset&) = default;
};

} // namespace platform
