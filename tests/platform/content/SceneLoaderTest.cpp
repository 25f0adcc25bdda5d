/*
 * Scene files written as JSON text in memory are loaded into an engine, and the resulting
 * entities, log lines and journal entries are compared with what the text asks for. LoadScene
 * stores the text under one fixed path, sets the engine playing and returns the scene, which the
 * tests then walk from its roots. No frame is stepped here, so creation hooks seen in the journal
 * or log have run inside the load or populate call, or inside the switch that woke them. The last
 * test covers files that yield no scene at all.
 */
#include "ContentFixture.h"

#include "platform/content/SceneLoader.h"
#include "platform/core/Scene.h"

#include <glm/gtc/quaternion.hpp>

namespace loto::test {
namespace {

using platform::Scene;
using platform::SceneEntity;
using platform::SceneLoader;

// Rotations are compared by the dot product of two unit quaternions, which is 1 when they are
// equal. It would be -1 for the same rotation stored with opposite signs, so these checks also fix
// the sign.
constexpr float Tolerance = 1e-5f;

class SceneLoaderTest : public ContentFixture {
protected:
    /// Loads one scene file held in memory (with any other files given) as a new scene.
    Scene* LoadScene(std::string sceneText, std::map<std::string, std::string, std::less<>> others = {})
    {
        // The map's emplace keeps an existing entry, so `others` must not hold a "Scenes/Room" of
        // its own: that text would win over `sceneText`.
        others.emplace("Scenes/Room", std::move(sceneText));
        UseFiles(std::move(others));
        engine.SetPlaying(true);
        return SceneLoader::Load(engine, "Scenes/Room");
    }

    // The index is not checked, so it must be below the number of roots; roots keep the order of
    // the file's entity list.
    static SceneEntity& Root(Scene& scene, std::size_t index) { return *scene.Roots()[index]; }
};

TEST_F(SceneLoaderTest, AComponentKeepsItsConstructorDefaultsWhereTheFileIsSilent)
{
    Scene* scene = LoadScene(R"({"kind": "scene", "entities": [
      {"name": "Panel", "components": [{"type": "Gauge", "fields": {"count": 40}}]}]})");
    ASSERT_NE(scene, nullptr);
    const Gauge& gauge = *Root(*scene, 0).GetComponent<Gauge>();
    EXPECT_EQ(gauge.count, 40);
    EXPECT_EQ(gauge.label, "gauge");
    EXPECT_EQ(gauge.level, 3);
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(gauge.readings, (std::vector<int>{1, 2}));
    EXPECT_EQ(gauge.setting.key, "mode");
    EXPECT_TRUE(gauge.IsEnabled());
}

TEST_F(SceneLoaderTest, EveryKindOfFieldValueIsRead)
{
    Scene* scene = LoadScene(R"({"kind": "scene", "entities": [{"name": "Panel", "components": [{"type": "Gauge", "fields": {
      "armed": true, "count": -12, "level": 255, "pressure": 0.25, "label": "main breaker",
      "offset": [4, 5.5, -6], "turn": [0, 90, 0], "tint": [1, 0, 0], "valve": "Locked",
      "readings": [3, 1, 4], "setting": {"key": "voltage", "value": 400}}}]}]})");
    ASSERT_NE(scene, nullptr);
    const Gauge& gauge = *Root(*scene, 0).GetComponent<Gauge>();
    EXPECT_TRUE(gauge.armed);
    EXPECT_EQ(gauge.count, -12);
    EXPECT_EQ(gauge.level, 255);
    EXPECT_FLOAT_EQ(gauge.pressure, 0.25f);
    EXPECT_EQ(gauge.label, "main breaker");
    EXPECT_EQ(gauge.offset, glm::vec3(4, 5.5f, -6));
    // Three numbers are read as angles in degrees about x, y and z, so [0, 90, 0] is a quarter
    // turn about the y axis.
    EXPECT_NEAR(glm::dot(gauge.turn, glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0))), 1.0f, Tolerance);
    // The file gives three colour parts; the fourth is filled in as 1.
    EXPECT_EQ(gauge.tint, (platform::Color{1, 0, 0, 1}));
    EXPECT_EQ(gauge.valve, ValveState::Locked);
    EXPECT_EQ(gauge.readings, (std::vector<int>{3, 1, 4}));
    EXPECT_EQ(gauge.setting.key, "voltage");
    EXPECT_EQ(gauge.setting.value, 400);
    EXPECT_TRUE(Lines(platform::LogLevel::Error).empty());
}

TEST_F(SceneLoaderTest, EntityKeysSetNameTagLayerActiveFlagPlacementAndHierarchy)
{
    Scene* scene = LoadScene(R"({"kind": "scene", "entities": [
      {"name": "Machine", "tag": "Player", "layer": 5, "position": [1, 2, 3], "rotation": [0, 0, 0, 1], "scale": [2, 2, 2],
       "children": [{"name": "Lever", "active": false, "position": [0, 1, 0], "rotation": [90, 0, 0]},
                    {"name": "Light"}]},
      {"name": "Floor"}]})");
    ASSERT_NE(scene, nullptr);
    // The scene takes its name from the last part of its path.
    EXPECT_EQ(scene->Name(), "Room");
    EXPECT_EQ(scene->Path(), "Scenes/Room");
    EXPECT_TRUE(scene->IsLoaded());
    ASSERT_EQ(scene->Roots().size(), 2u);
    SceneEntity& machine = Root(*scene, 0);
    EXPECT_EQ(machine.Name(), "Machine");
    EXPECT_EQ(machine.Tag(), "Player");
    EXPECT_EQ(machine.Layer(), 5);
    EXPECT_EQ(machine.LocalScale(), glm::vec3(2));
    ASSERT_EQ(machine.Children().size(), 2u);
    SceneEntity& lever = *machine.FindChild("Lever");
    EXPECT_FALSE(lever.IsActiveSelf());
    EXPECT_FALSE(lever.IsActiveInHierarchy());
    // The parent's scale applies to the child's offset: (1, 2, 3) + 2 * (0, 1, 0) = (1, 4, 3). The
    // result also shows that four rotation numbers are a quaternion with w last: [0, 0, 0, 1]
    // turns nothing, while reading w first would give a half turn about z and put the lever at (1,
    // 0, 3).
    EXPECT_EQ(lever.WorldPosition(), glm::vec3(1, 4, 3));
    EXPECT_NEAR(glm::dot(lever.LocalRotation(), glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0))), 1.0f, Tolerance);
    // Lever's own flag does not reach its sibling.
    EXPECT_TRUE(machine.FindChild("Light")->IsActiveInHierarchy());
    EXPECT_EQ(Root(*scene, 1).Tag(), "Untagged");
    EXPECT_EQ(Root(*scene, 1).GetScene(), scene);
    EXPECT_EQ(lever.GetScene(), scene);
}

TEST_F(SceneLoaderTest, ReferencesResolveOnceEveryObjectOfTheFileExists)
{
    Scene* scene = LoadScene(R"({"kind": "scene", "entities": [
      {"name": "First", "components": [{"type": "Gauge", "fields": {"label": "first", "target": "#door", "partner": "#second"}}]},
      {"id": "door", "name": "Door", "children": [
        {"name": "Handle", "components": [{"id": "second", "type": "Gauge", "fields": {"label": "second", "partner": "#panel"}}]}]},
      {"id": "panel", "name": "Panel", "components": [{"type": "SpyComponent"}, {"type": "Gauge", "fields": {"label": "third"}}]}]})");
    ASSERT_NE(scene, nullptr);
    const Gauge& first = *Root(*scene, 0).GetComponent<Gauge>();
    SceneEntity& door = Root(*scene, 1);
    // "#door" is used in the file before the entity with that id appears, so it cannot be resolved
    // while the first component is being read.
    EXPECT_EQ(first.target.Get(), &door);
    // Here the id belongs to the component itself, not to the entity that carries it.
    EXPECT_EQ(first.partner.Get(), door.Children()[0]->GetComponent<Gauge>());
    EXPECT_EQ(first.partner->partner.Get(), Root(*scene, 2).GetComponent<Gauge>())
        << "an entity id for a component field means that entity's first component of the type";
    // Each Gauge logs the names behind its references as it is created, so a reference resolved
    // too late would show up as an empty name, as the unset ones do. The order is depth first:
    // First, then Handle under Door, then Panel.
    EXPECT_EQ(Lines(), (std::vector<std::string>{"[Gauge] first created; target 'Door', partner 'second'",
                                                  "[Gauge] second created; target '', partner 'third'",
                                                  "[Gauge] third created; target '', partner ''"}))
        << "creation runs after every reference of the file is resolved, in hierarchy order";
}

TEST_F(SceneLoaderTest, AnAssetReferenceLoadsTheAssetAndATemplateReferenceGivesItsRoot)
{
    Scene* scene = LoadScene(R"({"kind": "scene", "entities": [
      {"name": "Panel", "components": [
        {"type": "Gauge", "fields": {"manual": "@Manuals/Lockout", "target": "@Utility/Rig", "partner": "@Utility/Rig"}}]}]})",
                             {{"Manuals/Lockout", R"({"kind": "asset", "type": "Manual", "fields": {"title": "Lockout"}})"},
                              {"Utility/Rig", R"({"kind": "template", "entity": {"name": "Rig", "components": [
                                 {"type": "Gauge", "fields": {"label": "rig"}}]}})"}});
    ASSERT_NE(scene, nullptr);
    const Gauge& gauge = *Root(*scene, 0).GetComponent<Gauge>();
    // A second load of the same path gives the object already in the store, which is why addresses
    // can be compared below.
    auto* rig = engine.Assets().Load<platform::TemplateObject>("Utility/Rig");
    ASSERT_NE(rig, nullptr);
    EXPECT_EQ(gauge.manual.Get(), engine.Assets().Load<Manual>("Manuals/Lockout"));
    EXPECT_EQ(gauge.manual->title, "Lockout");
    EXPECT_EQ(gauge.target.Get(), &rig->Root());
    // One template reference suits both field kinds: an entity field gets the root, a component
    // field gets the root's component of the field's type.
    EXPECT_EQ(gauge.partner.Get(), rig->Root().GetComponent<Gauge>());
    EXPECT_TRUE(Lines(platform::LogLevel::Error).empty());
}

TEST_F(SceneLoaderTest, EventListenersBindToTheirTargetsMethods)
{
    Scene* scene = LoadScene(R"({"kind": "scene", "entities": [
      {"name": "Button", "components": [{"type": "Gauge", "fields": {"label": "button", "onTrip": [
        {"target": "#lamp", "method": "Trip"},
        {"target": "#lamp", "method": "Announce", "argument": "power off"}]}}]},
      {"id": "lamp", "name": "Lamp", "components": [{"type": "SpyComponent"}, {"type": "Gauge", "fields": {"label": "lamp"}}]}]})");
    ASSERT_NE(scene, nullptr);
    // Creation has already logged lines for both gauges; they are cleared so that only the event's
    // effects remain.
    log->Clear();
    Root(*scene, 0).GetComponent<Gauge>()->onTrip.Raise();
    // Bindings run in file order, and the written argument reaches the method. The target id names
    // an entity whose first component is a spy, yet the methods are found on its Gauge.
    EXPECT_EQ(Lines(), (std::vector<std::string>{"[Gauge] lamp tripped", "[Gauge] lamp says power off"}));
}

TEST_F(SceneLoaderTest, InactiveEntitiesAndDisabledComponentsWaitUntilSwitchedOn)
{
    Scene* scene = LoadScene(R"({"kind": "scene", "entities": [
      {"name": "Off", "active": false, "components": [{"type": "SpyComponent", "fields": {"label": "off"}}]},
      {"name": "On", "components": [{"type": "SpyComponent", "enabled": false, "fields": {"label": "disabled"}},
                                    {"type": "SpyComponent", "fields": {"label": "on"}}]}]})");
    ASSERT_NE(scene, nullptr);
    // A disabled component on an active entity is still created and only its enabling waits, while
    // an inactive entity holds back both.
    EXPECT_EQ(journal, (std::vector<std::string>{"disabled.Create", "on.Create", "on.Enable"}));

    journal.clear();
    Root(*scene, 0).SetActive(true);
    // Two spies sit on this entity and GetComponent gives the first, the disabled one. It was
    // created during the load, so switching it on adds only the Enable entry.
    Root(*scene, 1).GetComponent<SpyComponent>()->SetEnabled(true);
    EXPECT_EQ(journal, (std::vector<std::string>{"off.Create", "off.Enable", "disabled.Enable"}));
}

TEST_F(SceneLoaderTest, PopulatingALoadedSceneCreatesItsEntitiesInsideTheCallOnceAllAreIn)
{
    UseFiles({{"Scenes/Room", R"({"kind": "scene", "entities": [
      {"name": "A", "components": [{"type": "SceneCensus"}, {"type": "SpyComponent", "fields": {"label": "a"}}]},
      {"name": "B", "components": [{"type": "SpyComponent", "fields": {"label": "b"}}]}]})"}});
    Scene& scene = LoadedScene("Room");
    // This entity is in the scene before the file is read. Populate adds to it rather than
    // replacing it, so the census counts 1 + 2 = 3 roots.
    engine.CreateEntity("Made by a hook");

    EXPECT_TRUE(SceneLoader::Populate(engine.Assets(), "Scenes/Room", scene));
    // Hooks run entity by entity, with Create and Enable together for A before B gets its turn.
    EXPECT_EQ(journal, (std::vector<std::string>{"a.Create", "a.Enable", "b.Create", "b.Enable"}));
    EXPECT_EQ(Lines(), std::vector<std::string>{"[Census] 3 roots"});
}

TEST_F(SceneLoaderTest, ALoadedSceneHoldsAllItsEntitiesBeforeAnyCreationRuns)
{
    Scene* scene = LoadScene(R"({"kind": "scene", "entities": [
      {"name": "A", "components": [{"type": "SceneCensus"}]}, {"name": "B"}, {"name": "C"}]})");
    ASSERT_NE(scene, nullptr);
    // The census runs as A is created, so a count of 3 means B and C were already in place.
    EXPECT_EQ(Lines(), std::vector<std::string>{"[Census] 3 roots"});
}

TEST_F(SceneLoaderTest, ASceneFileThatIsLeftOutAddsNoScene)
{
    struct Case {
        const char* path;
        const char* error;
    };
    const Case cases[] = { // the start of the one error line
        {"Scenes/Missing", "No scene file Scenes/Missing.json in the content folder"},
        {"Scenes/../Room", "Scene path 'Scenes/../Room' is refused: '..' leaves the content folder"},
        {"Utility/Rig", "Utility/Rig.json:1:10: expected a scene file (\"kind\": \"scene\"), found \"template\""},
        {"Scenes/Broken", "Scenes/Broken.json:1:2: "},
    };
    UseFiles({{"Utility/Rig", R"({"kind": "template", "entity": {"name": "Rig"}})"}, {"Scenes/Broken", "{kind}"}});
    for (const Case& c : cases) {
        log->Clear();
        EXPECT_EQ(SceneLoader::Load(engine, c.path), nullptr);
        // Stops the test before the indexing below if no line was logged.
        ASSERT_EQ(Lines().size(), 1u);
        // Only the start is compared, which leaves the parser's wording after the position open.
        EXPECT_TRUE(Lines()[0].starts_with(c.error)) << Lines()[0];
        EXPECT_EQ(engine.SceneCount(), 0u);
    }
}

} // namespace
} // namespace loto::test
