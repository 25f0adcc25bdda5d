/*
 * Tests the main menu's three buttons by pressing them in a launched application and comparing the
 * log lines, the scene list and the quit flag. Scene content is built as JSON text, so a test can
 * leave out a button reference, the wanted scene group or the whole manager template. The fixture
 * launches, loads the menu and runs one frame before it clears the log; the tests then press
 * buttons and step frames to let asynchronous loading go on.
 */
#include "app/Systems/SceneManagement/SceneFlowFixture.h"

#include "Action/MainMenuAction.h"

#include "platform/core/Application.h"
#include "platform/ui/Button.h"

namespace loto::test {
namespace {

using Texts = std::vector<std::string>;

/// The menu scene: a canvas with three buttons and the action that refers to the ones named in `wired`.
std::string MenuScene(const std::vector<std::string>& wired = {"playButton", "exitButton", "creditButton"})
{
    std::string fields;
    for (const std::string& field : wired) {
        // Cuts the six letters of "Button", so each name in `wired` has to end with them.
        const std::string id = field.substr(0, field.size() - 6); // "play", "exit", "credit"
        // Yields pairs such as "playButton": "#play", which refer to the ids of the child entities
        // below. An empty `wired` leaves the fields object empty.
        fields += (fields.empty() ? "" : ", ") + ("\"" + field + "\": \"#" + id + "\"");
    }
    return R"({"kind": "scene", "entities": [
      {"name": "MenuCanvas", "components": [{"type": "Canvas"}, {"type": "MainMenuAction", "fields": {)" + fields + R"(}}],
       "children": [
         {"id": "play", "name": "PlayButton", "components": [{"type": "Button"}]},
         {"id": "exit", "name": "ExitButton", "components": [{"type": "Button"}]},
         {"id": "credit", "name": "CreditButton", "components": [{"type": "Button"}]}]}]})";
}

class MainMenuActionTest : public SceneFlowFixture {
protected:
    /// A launch whose manager is copied from a template with these groups, then the menu scene loaded and
    /// started; the log is emptied.
    void LaunchMenu(const std::string& groups, const std::string& menu = MenuScene(), bool withTemplate = true)
    {
        ContentMap extra{{"Scenes/MainMenu", menu}};
        // Without the entry, the manager has no template to be copied from, which is how a test
        // gets a launch without a manager.
        if (withTemplate) extra.emplace("Utility/GameSceneManager", ManagerTemplate(groups));
        Launch("", std::move(extra));
        Loaded("Scenes/MainMenu");
        Step(1, PollFrame);
        log->Clear();
    }

    // Relies on the canvas being the menu scene's first root and the buttons its direct children.
    // Nothing is checked for null, so the menu must still be loaded and the name must be one from
    // MenuScene.
    [[nodiscard]] platform::Button& MenuButton(const char* name) const
    {
        return *engine.FindScene("MainMenu")->Roots()[0]->FindChild(name)->GetComponent<platform::Button>();
    }
    // Null once the menu has been unloaded; the tests below use that to see the end of the switch.
    [[nodiscard]] MainMenuAction* Action() const { return engine.FindFirst<MainMenuAction>(); }

    static std::string SceneMenuGroup() { return GroupJson("SceneMenu", {{"Scenes/Training", "ActiveScene"}}); }
};

TEST_F(MainMenuActionTest, EachPressOfCreditsLogsOneLineAndChangesNothing)
{
    LaunchMenu(SceneMenuGroup());
    for (std::size_t presses = 1; presses <= 3; ++presses) {
        ASSERT_TRUE(MenuButton("CreditButton").Press());
        Step(1, PollFrame);
        // The log is not cleared between presses, so the expected list holds as many copies of the
        // line as there were presses.
        EXPECT_EQ(Lines(), Texts(presses, "Credits button clicked!"));
    }
    EXPECT_EQ(SceneList(), (Texts{"Main", "MainMenu"}));
    EXPECT_FALSE(platform::Application::IsQuitRequested());
}

TEST_F(MainMenuActionTest, ExitQuitsTheApplication)
{
    LaunchMenu(SceneMenuGroup());
    MenuButton("ExitButton").Press();
    EXPECT_TRUE(platform::Application::IsQuitRequested());
    EXPECT_TRUE(Lines().empty());
}

TEST_F(MainMenuActionTest, PlayWithoutASceneMenuGroupGivesTheManagersErrorLineAndTheMenuStays)
{
    // The manager exists and has a group, but under another name than the one Play asks for.
    LaunchMenu(GroupJson("LOTO_CONV", {{"Scenes/Training", "ActiveScene"}}));
    const std::string notFound = "Scene group 'SceneMenu' not found. Ensure a SceneGroup with this GroupName exists.";
    MenuButton("PlayButton").Press();
    Step(3, PollFrame);
    EXPECT_EQ(Lines(), (Texts{notFound}));
    MenuButton("PlayButton").Press();
    // No frame runs after the second press: the error line is written within Press itself.
    EXPECT_EQ(Lines(), (Texts{notFound, notFound}));
    EXPECT_EQ(SceneList(), (Texts{"Main", "MainMenu"}));
}

TEST_F(MainMenuActionTest, PlayWithoutAnyManagerEndsAfterTheTemplateErrorLine)
{
    LaunchMenu("", MenuScene(), false);
    MenuButton("PlayButton").Press();
    Step(3, PollFrame);
    EXPECT_EQ(Lines(), (Texts{"[GameSceneManager] GameSceneManager template not found at 'Utility/GameSceneManager'. "
                              "Make sure the template exists in the content folder."}));
    EXPECT_EQ(SceneList(), (Texts{"Main", "MainMenu"}));
}

TEST_F(MainMenuActionTest, PlayReturnsAtTheFirstWaitAndItsHandlerCompletesAfterTheSwitchUnloadsTheMenu)
{
    LaunchMenu(SceneMenuGroup());
    MenuButton("PlayButton").Press();
    // Checked before any step: Training is already loaded when Press returns, while the menu is
    // still there.
    EXPECT_EQ(Lines(), (Texts{"Loaded: Training"}));
    EXPECT_EQ(SceneList(), (Texts{"Main", "MainMenu", "Training*"}));

    // The limit of 50 frames turns a menu that never unloads into a failed expectation instead of
    // an endless loop.
    for (int frame = 0; frame < 50 && Action(); ++frame) Step(1, PollFrame);
    Step(5, PollFrame);
    EXPECT_EQ(Action(), nullptr);
    // The last line comes after the menu's unloading, so the handler finishes although the
    // component that started it is gone.
    EXPECT_EQ(Lines(), (Texts{"Loaded: Training", "Unloaded: MainMenu", "Scene group loaded"}));
    EXPECT_EQ(SceneList(), (Texts{"Main", "Training"}));
    EXPECT_EQ(engine.ActiveScene()->Name(), "Training");
}

TEST_F(MainMenuActionTest, TheDestroyedMenuTakesItsPlayListenerOffAButtonThatOutlivesIt)
{
    ContentMap extra{{"Scenes/MainMenu", MenuScene()}, {"Utility/GameSceneManager", ManagerTemplate(SceneMenuGroup())}};
    Launch("", std::move(extra));
    Loaded("Scenes/MainMenu");
    // The button lives in Main, which stays loaded through the switch.
    auto& survivor = engine.FindScene("Main")->AddRoot(std::make_unique<platform::SceneEntity>("Survivor"))
                         .AddComponent<platform::Button>();
    // Both fields are redirected before the first frame, in which the listeners are added; the
    // count of 2 below is one for Play and one for Credits.
    Action()->playButton = &survivor;
    Action()->creditButton = &survivor;
    Step(1, PollFrame);
    EXPECT_EQ(survivor.onClick.SubscriberCount(), 2u);
    log->Clear();

    // One press reaches both listeners, so it starts the switch and also logs the credits line.
    survivor.Press();
    for (int frame = 0; frame < 50 && Action(); ++frame) Step(1, PollFrame);
    EXPECT_EQ(Action(), nullptr);
    EXPECT_EQ(survivor.onClick.SubscriberCount(), 1u); // the credits listener stays
    Step(3, PollFrame);
    log->Clear();
    survivor.Press();
    Step(3, PollFrame);
    // A remaining Play listener would have added lines of its own here.
    EXPECT_EQ(Lines(), (Texts{"Credits button clicked!"}));
}

TEST_F(MainMenuActionTest, AButtonFieldThatIsNotSetIsPassedOverAndTheOthersAreWired)
{
    LaunchMenu(SceneMenuGroup(), MenuScene({"exitButton", "creditButton"}));
    // The button exists in the scene, but no field refers to it, so it gets no listener and the
    // press below logs nothing.
    EXPECT_EQ(MenuButton("PlayButton").onClick.SubscriberCount(), 0u);
    MenuButton("PlayButton").Press();
    MenuButton("CreditButton").Press();
    EXPECT_EQ(Lines(), (Texts{"Credits button clicked!"}));
    MenuButton("ExitButton").Press();
    EXPECT_TRUE(platform::Application::IsQuitRequested());
}

} // namespace
} // namespace loto::test
