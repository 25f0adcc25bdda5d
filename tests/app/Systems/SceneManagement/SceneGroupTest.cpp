/*
 * Checks how scene groups are built, searched and read from authored JSON. The first two tests
 * work on plain SceneGroup values; the other two launch from JSON text and judge the outcome by
 * log lines, locator states and the scene list. The launch has to come first there, because the
 * manager and the error lines come from it.
 */
#include "app/Systems/SceneManagement/SceneFlowFixture.h"

#include "Systems/SceneManagement/GameSceneManager.h"
#include "Systems/SceneManagement/SceneGroup.h"

#include <optional>

namespace loto::test {
namespace {

using platform::SceneLocator;
using platform::SceneLocatorState;
using Systems::SceneManagement::GameSceneGroup;
using Systems::SceneManagement::SceneData;
using Systems::SceneManagement::SceneGroup;
using Systems::SceneManagement::SceneType;

// Takes the entries by value so that each path can be moved into its locator. Their order is kept,
// which the first-match cases rely on.
SceneGroup Group(std::vector<std::pair<std::string, SceneType>> entries)
{
    SceneGroup group;
    for (auto& [path, type] : entries) group.Scenes.push_back(SceneData{SceneLocator(std::move(path)), type});
    return group;
}

using SceneGroupTest = SceneFlowFixture;

TEST_F(SceneGroupTest, ANewGroupIsTheMainMenuGroupAndANewEntryAnActiveScene)
{
    EXPECT_EQ(SceneGroup().GroupName, GameSceneGroup::MainMenu);
    EXPECT_TRUE(SceneGroup().Scenes.empty());
    EXPECT_EQ(SceneData().SceneType, SceneType::ActiveScene);
    EXPECT_EQ(SceneData().Name(), "");
}

TEST_F(SceneGroupTest, FindingASceneByTypeGivesTheNameOfTheFirstEntryOfThatType)
{
    struct Case {
        const char* what;
        SceneGroup group;
        SceneType type;
        std::optional<std::string> name;
    };
    // A name is the last part of the path: Scenes/Yard gives Yard, which wins over Office by
    // standing first. A type no entry has gives nullopt, not an empty name.
    const Case cases[] = {
        {"two active scenes", Group({{"Scenes/Hall", SceneType::HUD}, {"Scenes/Yard", SceneType::ActiveScene},
                                     {"Scenes/Office", SceneType::ActiveScene}}), SceneType::ActiveScene, "Yard"},
        {"no active scene", Group({{"Scenes/Hall", SceneType::HUD}}), SceneType::ActiveScene, std::nullopt},
        {"another type", Group({{"Scenes/Hall", SceneType::HUD}, {"Remote/Depot", SceneType::Tooling}}), SceneType::Tooling, "Depot"},
        {"an empty group", Group({}), SceneType::ActiveScene, std::nullopt},
        {"an empty group, any type", Group({}), SceneType::Cinematic, std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(c.group.FindSceneNameByType(c.type), c.name) << c.what;
}

TEST_F(SceneGroupTest, AuthoredGroupsReadTheirNameEntriesAndRolesAndEachEntryKnowsItsState)
{
    Launch(ManagerEntity(GroupJson("SceneMenu", {{"Scenes/Hall", "Training"}, {"Remote/Depot", "ActiveScene"},
                                                 {"Scenes/Nowhere", "Cinematic"}})));
    const auto& groups = engine.FindAll<Systems::SceneManagement::GameSceneManager>();
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_TRUE(Lines(platform::LogLevel::Error).empty());
    // The groups are private to the manager; loading one shows what was read.
    auto task = groups.front()->LoadSceneGroup(GameSceneGroup::SceneMenu);
    // The lines are there as soon as the call returns, before a frame is stepped. Nowhere gets one
    // too, although it cannot be loaded and is absent from the scene list below.
    EXPECT_EQ(Lines(), (std::vector<std::string>{"Loaded: Hall", "Loaded: Depot", "Loaded: Nowhere"}));
    EXPECT_EQ(SceneLocator("Scenes/Hall").State(), SceneLocatorState::InBuildList);
    EXPECT_EQ(SceneLocator("Remote/Depot").State(), SceneLocatorState::DeliveredByKey);
    EXPECT_EQ(SceneLocator("Scenes/Nowhere").State(), SceneLocatorState::NotLoadable);
    EXPECT_EQ(SceneList(), (std::vector<std::string>{"Main", "Hall*", "Depot*"}));
    // The bound of 50 frames keeps a task that does not finish from hanging the test.
    for (int frame = 0; frame < 50 && !task.IsDone(); ++frame) Step(1, PollFrame);
    // Depot has the ActiveScene role, so it becomes active although Hall is listed first.
    EXPECT_EQ(engine.ActiveScene()->Name(), "Depot");
}

TEST_F(SceneGroupTest, AWrongGroupNameOrSceneTypeGivesAnErrorLineNamingTheMembers)
{
    // Training is a SceneType member but not a group name. Both values are wrong in one text, so
    // reading has to go on after the first error.
    Launch(ManagerEntity(R"({"GroupName": "Training", "Scenes": [{"Reference": "Scenes/Hall", "SceneType": "Menu"}]})"));
    const auto errors = Lines(platform::LogLevel::Error);
    auto has = [&errors](const std::string& text) {
        return std::any_of(errors.begin(), errors.end(), [&text](const std::string& line) {
            return line.starts_with("Scenes/Main.json:") && line.find(text) != std::string::npos;
        });
    };
    EXPECT_TRUE(has("'Training' is not a member of GameSceneGroup (expected one of: MainMenu, SceneMenu, LOTO_CONV)"));
    EXPECT_TRUE(has("'Menu' is not a member of SceneType (expected one of: ActiveScene, MainMenu, Training, "
                    "UserInterface, HUD, Cinematic, Environment, Tooling)"));
}

} // namespace
} // namespace loto::test
