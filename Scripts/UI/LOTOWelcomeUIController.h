#pragma once

#include "platform/content/FieldCodec.h"
#include "platform/core/LifecycleComponent.h"

namespace Isolvane::UI {

/// The welcome canvas's run-time part, on the canvas root: its Start button's handler hides the panel
/// and begins the training. On its first frame it switches itself off; its operations still work when
/// authored events call them.
class LOTOWelcomeUIController : public platform::LifecycleComponent {
public:
    /// The Start button's handler: deactivates its own entity (the whole canvas), logs, starts the mission
    /// "LOTO_ELEC_01", switches on every waypoint of the scene's registry (a warning and no switch without
    /// a live registry), then every step object.
    void HideWelcomePanel();
    /// Activates its own entity again and logs; the mission, waypoints and step objects stay as they are.
    void ShowWelcomePanel();

    template <typename T>
    static void Reflect(platform::TypeBuilder<T>& type)
    {
        type.Method("HideWelcomePanel", &LOTOWelcomeUIController::HideWelcomePanel)
            .Method("ShowWelcomePanel", &LOTOWelcomeUIController::ShowWelcomePanel);
    }

protected:
    /// Switches its own enabled flag off and does nothing else.
    void OnFirstFrame() override;
};

} // namespace Isolvane::UI
