/*
 * Checks how a textual path such as "Desk/Button" is parsed, resolved to an entity and, when it
 * matches nothing, corrected to a similar path. Tests build small hierarchies in the engine's
 * scenes, then search either through the whole engine or in one given scene. A path may carry a
 * scene name that limits where it can match.
 */
#include "EngineFixture.h"

#include "platform/core/EntityPath.h"
#include "platform/core/Scene.h"

namespace loto::test {
namespace {

using platform::EntityPath;
using platform::SceneEntity;

class EntityPathTest : public EngineFixture {
protected:
    SceneEntity& Child(SceneEntity& parent, std::string name)
    {
        SceneEntity& child = engine.CreateEntity(std::move(name));
        child.SetParent(&parent, false);
        return child;
    }

    // A rejected path and a path without a match both give nullptr. The check on parsing keeps
    // them apart, so a test that expects nullptr cannot pass because of a malformed path.
    platform::SceneEntity* Find(std::string_view path, std::string scene = {})
    {
        auto parsed = EntityPath::Parse(path, std::move(scene));
        EXPECT_TRUE(parsed.has_value()) << path;
        return parsed ? parsed->Find(engine) : nullptr;
    }
};

TEST_F(EntityPathTest, APathIsSearchedThroughTheLoadedScenesInOrderThenThePersistentScene)
{
    platform::Scene& training = LoadedScene("Training");
    SceneEntity& trainingDesk = engine.CreateEntity("Desk");
    platform::Scene& menu = LoadedScene("Menu");
    // Entities created from here on go into Menu, which gives both scenes a root called Desk.
    engine.SetActiveScene(menu);
    SceneEntity& menuDesk = engine.CreateEntity("Desk");
    SceneEntity& menuButton = Child(menuDesk, "Button");
    SceneEntity& manager = engine.CreateEntity("Manager");
    // This moves Manager out of Menu into the scene that paths call "Persistent".
    engine.KeepAcrossLoads(manager);
    SceneEntity& loading = engine.CreateEntity("Loading");
    loading.SetActive(false);

    EXPECT_EQ(Find("Desk"), &trainingDesk);
    EXPECT_EQ(Find("Desk", "Menu"), &menuDesk);
    // The Desk in Training comes first but has no Button, so the search goes on to the Desk in
    // Menu.
    EXPECT_EQ(Find("Desk/Button"), &menuButton) << "a first match without the rest of the path is passed over";
    EXPECT_EQ(Find("Manager"), &manager);
    EXPECT_EQ(Find("Manager", "Persistent"), &manager);
    EXPECT_EQ(Find("Manager", "Training"), nullptr);
    EXPECT_EQ(Find("Loading"), &loading) << "inactive entities count";
    EXPECT_EQ(Find("Button"), nullptr) << "a path starts at a root";
    EXPECT_EQ(training.Roots().size(), 1u);
}

// The scene is created but never passed to FinishLoading, so a search through the engine skips it
// while a search given the scene itself works. A path that names another scene finds nothing even
// there, although its entity names match.
TEST_F(EntityPathTest, ASceneThatIsNotLoadedIsSearchedOnlyWhenNamedDirectly)
{
    platform::Scene& authored = engine.CreateScene("Authored");
    auto desk = std::make_unique<SceneEntity>("Desk");
    SceneEntity& switchEntity = desk->AddChild(std::make_unique<SceneEntity>("Switch"));
    authored.AddRoot(std::move(desk));

    EXPECT_EQ(Find("Desk/Switch"), nullptr) << "the engine's search passes over scenes still loading";
    EXPECT_EQ(EntityPath::Parse("Desk/Switch")->Find(authored), &switchEntity);
    EXPECT_EQ(EntityPath::Parse("Desk/Switch", "Other")->Find(authored), nullptr);
}

// A correction is made level by level: the second case has mistakes in both its first and last
// names. Only children of the matched parent are candidates, so LockPoint, which exists under
// PRESS_02, is not offered for PRESS_01. A name unlike its candidates, or a path that already
// matches, gives no suggestion.
TEST_F(EntityPathTest, APathThatNamesNoEntityOffersTheNearestPathThatDoes)
{
    LoadedScene("Training");
    SceneEntity& objects = engine.CreateEntity("Mission Objects");
    SceneEntity& first = Child(objects, "PRESS_01");
    Child(first, "StopButton");
    Child(first, "FrontGuard");
    Child(Child(objects, "PRESS_02"), "LockPoint");

    struct Case {
        const char* path;
        const char* nearest; // "" for none
    };
    const Case cases[] = {
        {"Mission Objects/PRESS_01/StopButon", "Mission Objects/PRESS_01/StopButton"},
        {"Mision Objects/PRESS_02/LockPiont", "Mission Objects/PRESS_02/LockPoint"},
        {"Mission Objects/PRESS_01/LockPoint", ""}, // under another parent only
        {"Mission Objects/PRESS_01/Lever", ""},
        {"Mission Objects/PRESS_01/StopButton", ""}, // names an entity
    };
    for (const Case& c : cases) {
        const auto nearest = EntityPath::Parse(c.path)->Nearest(engine);
        EXPECT_EQ(nearest ? nearest->ToText() : "", c.nearest) << c.path;
    }
}

TEST_F(EntityPathTest, APathWithAnEmptyNameIsRejected)
{
    // Each of these splits into at least one empty name; "Desk//Button" would give Desk, an empty
    // name and Button.
    for (std::string_view path : {"", "/Desk", "Desk/", "Desk//Button"})
        EXPECT_FALSE(EntityPath::Parse(path).has_value()) << path;
    EXPECT_EQ(EntityPath::Parse("Desk/Button", "Menu")->ToText(), "Menu: Desk/Button");
}

} // namespace
} // namespace loto::test
