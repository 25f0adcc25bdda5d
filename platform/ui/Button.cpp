/*
 * Raises the click event only after checking the button's own state and the canvas groups from its
 * entity up to the root.
 */
#include "platform/ui/Button.h"

#include "platform/core/SceneEntity.h"
#include "platform/ui/CanvasGroup.h"

namespace platform {

bool Button::IsInteractable() const
{
    if (!interactable || !IsActiveAndEnabled()) return false;
    // A disabled group blocks nothing.
    for (const SceneEntity* entity = &Entity(); entity; entity = entity->Parent())
        for (const CanvasGroup* group : entity->GetComponents<CanvasGroup>())
            if (group->IsEnabled() && !group->interactable) return false;
    return true;
}

bool Button::Press()
{
    if (!IsInteractable()) return false;
    onClick.Raise();
    return true;
}

} // namespace platform
