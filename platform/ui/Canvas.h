#pragma once

#include "platform/core/Component.h"
#include "platform/core/EnumMember.h"
#include "platform/content/FieldCodec.h"
#include "platform/core/Ref.h"
#include "platform/rendering/Camera.h"

namespace platform {

/// How a canvas is drawn: over the screen, in front of a camera, or as a surface in the world.
enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

inline constexpr EnumMember<RenderMode> RenderModeMembers[] = {
    {"ScreenSpaceOverlay", RenderMode::ScreenSpaceOverlay},
    {"ScreenSpaceCamera", RenderMode::ScreenSpaceCamera},
    {"WorldSpace", RenderMode::WorldSpace},
};

/// The root of a user-interface tree: its graphics are drawn in its render mode; among overlay
/// canvases a higher sorting order draws above a lower one.
class Canvas : public Component {
public:
    template <typename T>
    static void Reflect(TypeBuilder<T>& type)
    {
        type.Field("renderMode", &Canvas::renderMode)
            .Field("sortingOrder", &Canvas::sortingOrder)
            .Field("worldCamera", &Canvas::worldCamera);
    }

    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    int sortingOrder = 0;
    /// The camera a camera-space canvas is drawn for, and the event camera of a world-space one.
    Ref<Camera> worldCamera;
};

} // namespace platform
