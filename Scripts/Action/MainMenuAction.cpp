/*
 * Attaches a listener to each button that is set on the first frame, and on destruction detaches
 * the play listener, which captures the component.
 */
#include "Action/MainMenuAction.h"

#include "Systems/SceneManagement/GameSceneManager.h"

#include "platform/core/Application.h"
#include "platform/core/Log.h"

using Systems::SceneManagement::GameSceneGroup;
using Systems::SceneManagement::GameSceneManager;

void MainMenuAction::OnFirstFrame()
{
    if (platform::Button* play = playButton.Get())
        _playListener = play->onClick.Subscribe([this] { platform::Detach(OnPlayButtonClicked()); });
    // These two listeners capture nothing of the component, so their handles need not be kept.
    if (platform::Button* exit = exitButton.Get()) exit->onClick.Subscribe(&platform::Application::Quit);
    if (platform::Button* credit = creditButton.Get()) credit->onClick.Subscribe(&MainMenuAction::OnCreditButtonClicked);
}

void MainMenuAction::OnDestroyed()
{
    if (platform::Button* play = playButton.Get()) play->onClick.Unsubscribe(_playListener);
}

platform::Task<> MainMenuAction::OnPlayButtonClicked()
{
    GameSceneManager* manager = GameSceneManager::Instance();
    // Without a live manager the coroutine ends here and the click changes nothing.
    if (!manager) co_return;
    co_await manager->LoadSceneGroup(GameSceneGroup::SceneMenu);
}

void MainMenuAction::OnCreditButtonClicked() { platform::Log::Info("Credits button clicked!"); }
