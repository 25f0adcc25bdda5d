#pragma once

#include "platform/core/Component.h"
#include "platform/content/FieldCodec.h"

namespace platform {

/// Fades and gates the graphics below its entity: their opacity is multiplied by `alpha`; when not
/// interactable their controls take no input, and when not blocking ray casts pointer rays pass through.
class CanvasGroup : public Component {
public:
    template <typename T>
    static void Reflect(TypeBuilder<T>& type)
    {
        type.Field("alpha", &CanvasGroup::alpha)
            .Field("interactable", &CanvasGroup::interactable)
            .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
    }

    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
};

} // namespace platform
