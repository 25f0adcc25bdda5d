#pragma once

#include "platform/core/Component.h"
#include "platform/core/EnumMember.h"
#include "platform/content/FieldCodec.h"

namespace platform {

/// How a canvas scaler sizes its canvas's elements.
enum class CanvasScaleMode { ConstantPixelSize };

inline constexpr EnumMember<CanvasScaleMode> CanvasScaleModeMembers[] = {
    {"ConstantPixelSize", CanvasScaleMode::ConstantPixelSize},
};

/// Sizes the elements of the canvas on its entity: with constant pixel size, one unit of a rectangle is
/// `scaleFactor` pixels whatever the screen.
class CanvasScaler : public Component {
public:
    template <typename T>
    static void Reflect(TypeBuilder<T>& type)
    {
        type.Field("uiScaleMode", &CanvasScaler::uiScaleMode).Field("scaleFactor", &CanvasScaler::scaleFactor);
    }

    CanvasScaleMode uiScaleMode = CanvasScaleMode::ConstantPixelSize;
    float scaleFactor = 1.0f;
};

} // namespace platform
