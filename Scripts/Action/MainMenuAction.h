#pragma once

#include "platform/core/AuthoredEvent.h"
#include "platform/content/FieldCodec.h"
#include "platform/core/LifecycleComponent.h"
#include "platform/core/Ref.h"
#include "platform/core/Task.h"
#include "platform/ui/Button.h"

/// The main menu's three buttons, wired on the menu's first frame: play loads the scene group SceneMenu
/// through the persistent scene manager, exit quits the application, credits writes a log line.
///
/// A button field that is not set is passed over. The play listener is removed when the component is
/// destroyed; the other two stay on their buttons.
class MainMenuAction : public platform::LifecycleComponent {
public:
    template <typename T>
    static void Reflect(platform::TypeBuilder<T>& type)
    {
        type.Field("playButton", &MainMenuAction::playButton)
            .Field("exitButton", &MainMenuAction::exitButton)
            .Field("creditButton", &MainMenuAction::creditButton);
    }

    /// Loads the scene group SceneMenu when clicked.
    platform::Ref<platform::Button> playButton;
    /// Quits the application when clicked.
    platform::Ref<platform::Button> exitButton;
    /// Writes "Credits button clicked!" when clicked.
    platform::Ref<platform::Button> creditButton;

protected:
    void OnFirstFrame() override;
    void OnDestroyed() override;

private:
    /// Asks the scene manager for SceneMenu; the click returns at the first wait, the rest runs later.
    platform::Task<> OnPlayButtonClicked();
    /// Static, so that the listener left on the button after this component goes refers to nothing of it.
    static void OnCreditButtonClicked();

    platform::AuthoredEvent<>::Handle _playListener = 0;
};
