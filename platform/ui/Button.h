#pragma once

#include "platform/core/AuthoredEvent.h"
#include "platform/core/Component.h"
#include "platform/content/FieldCodec.h"
#include "platform/ui/ColorBlock.h"

namespace platform {

/// A control that raises `onClick` when it is pressed while it can be.
class Button : public Component {
public:
    /// True when a press reaches the button: it is enabled, its entity is active in the hierarchy, it is
    /// interactable itself, and no canvas group on its entity or above it is non-interactable.
    [[nodiscard]] bool IsInteractable() const;
    /// A trainee's press: raises onClick when the button is interactable; returns whether it was.
    bool Press();

    template <typename T>
    static void Reflect(TypeBuilder<T>& type)
    {
        type.Field("interactable", &Button::interactable)
            .Field("colors", &Button::colors)
            .Field("onClick", &Button::onClick);
    }

    bool interactable = true;
    ColorBlock colors;
    AuthoredEvent<> onClick;
};

} // namespace platform
