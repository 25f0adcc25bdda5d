/*
 * Checks how a scene locator classifies the path it holds, and how a component field of that type
 * is filled from scene content. The fixture sets up a build list and a keyed list that share one
 * scene, so the order of lookup becomes visible. Some checks build locators straight from a path;
 * the others go through a helper that wraps a field value in a scene file, loads it and returns
 * the picker, with the log showing whether the value was accepted.
 */
#include "ContentFixture.h"

#include "platform/content/SceneLoader.h"
#include "platform/content/SceneLocator.h"
#include "platform/core/Scene.h"

namespace loto::test {
namespace {

using platform::SceneLocator;
using platform::SceneLocatorState;

/// A component that picks a scene.
class ScenePicker : public platform::LifecycleComponent {
public:
    // The default differs from both paths expected after a read, so a field that the reader left
    // untouched would be noticed.
    SceneLocator scene{"Scenes/Default"};

    template <typename T>
    static void Reflect(platform::TypeBuilder<T>& type)
    {
        type.Field("scene", &ScenePicker::scene);
    }
};

class SceneLocatorTest : public ContentFixture {
protected:
    SceneLocatorTest()
    {
        platform::TypeRegistry::RegisterComponent<ScenePicker>("ScenePicker");
        // Scenes/Both is in both lists, Remote/Cellar only in the keyed one, and Scenes/Unlisted
        // has a file but stands in neither, so a file alone does not make a scene loadable.
        files = {{"BuildSettings", R"({"scenes": ["Scenes/Main", "Scenes/Both"],
                                       "keyedDelivery": ["Scenes/Both", "Remote/Cellar"]})"},
                 {"Scenes/Main", R"({"kind": "scene", "entities": []})"},
                 {"Scenes/Both", R"({"kind": "scene", "entities": []})"},
                 {"Remote/Cellar", R"({"kind": "scene", "entities": []})"},
                 {"Scenes/Unlisted", R"({"kind": "scene", "entities": []})"}};
        UseFiles(files);
    }

    /// Loads a scene file whose picker has this field value; the picker, or nullptr when it is left out.
    ScenePicker* Read(const std::string& value)
    {
        // The value is spliced in as raw JSON, so a caller passes the quotes of a text itself,
        // while null, 3 or an array goes in bare.
        files["Scenes/Room"] = R"({"kind": "scene", "entities": [{"name": "Picker", "components": [
          {"type": "ScenePicker", "fields": {"scene": )" + value + "}}]}]}";
        UseFiles(files);
        engine.SetPlaying(true);
        platform::Scene* room = platform::SceneLoader::Load(engine, "Scenes/Room");
        return room->Roots()[0]->GetComponent<ScenePicker>();
    }

    std::map<std::string, std::string, std::less<>> files;
};

TEST_F(SceneLocatorTest, TheStateComesFromTheBuildListFirstThenTheKeyedCatalogue)
{
    struct Case {
        const char* path;
        SceneLocatorState state;
        const char* name;
    };
    // Matching takes the whole path and its exact case: "Scenes/main" and "Main" both miss. The
    // name is what follows the last slash, whatever the state, so "Main" is its own name.
    for (const Case& c : {Case{"Scenes/Main", SceneLocatorState::InBuildList, "Main"},
                          Case{"Scenes/Both", SceneLocatorState::InBuildList, "Both"},
                          Case{"Remote/Cellar", SceneLocatorState::DeliveredByKey, "Cellar"},
                          Case{"Scenes/Unlisted", SceneLocatorState::NotLoadable, "Unlisted"},
                          Case{"Scenes/main", SceneLocatorState::NotLoadable, "main"},
                          Case{"Main", SceneLocatorState::NotLoadable, "Main"},
                          Case{"", SceneLocatorState::NotLoadable, ""}}) {
        SCOPED_TRACE(c.path);
        const SceneLocator locator(c.path);
        EXPECT_EQ(locator.Path(), c.path);
        EXPECT_EQ(locator.State(), c.state);
        EXPECT_EQ(locator.Name(), c.name);
    }
    EXPECT_EQ(SceneLocator().State(), SceneLocatorState::NotLoadable);
}

TEST_F(SceneLocatorTest, ContentWritesALocatorAsItsScenePathOrNull)
{
    for (const auto& [value, path] : std::vector<std::pair<std::string, std::string>>{{R"("Remote/Cellar")", "Remote/Cellar"},
                                                                                       {"null", ""}}) {
        const ScenePicker* picker = Read(value);
        ASSERT_NE(picker, nullptr) << value;
        EXPECT_EQ(picker->scene.Path(), path);
    }
    EXPECT_TRUE(Lines(platform::LogLevel::Error).empty());
}

TEST_F(SceneLocatorTest, ABadValueGivesOneErrorLineSayingWhatWasExpected)
{
    struct Case {
        const char* value;
        const char* message;
    };
    for (const Case& c : {Case{R"("../Scenes/Main")", "scene path '../Scenes/Main' is refused: "},
                          Case{"3", "expected a scene path as text or null, found "},
                          Case{R"(["Scenes/Main"])", "expected a scene path as text or null, found "}}) {
        SCOPED_TRACE(c.value);
        // Clearing here keeps the count below to the lines of this one case.
        log->Clear();
        (void)Read(c.value);
        const auto errors = Lines(platform::LogLevel::Error);
        ASSERT_EQ(errors.size(), 1u);
        // The line opens with the file's name, extension included, and a colon; the message is
        // searched for further on because the position comes between them.
        EXPECT_TRUE(errors[0].starts_with("Scenes/Room.json:")) << errors[0];
        EXPECT_NE(errors[0].find(c.message), std::string::npos) << errors[0];
    }
}

} // namespace
} // namespace loto::test
