#include "AuthorTool.h"
#include "Registration.h"

#include "platform/content/AssetStore.h"
#include "platform/content/SceneLoader.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneEntity.h"
#include "platform/ui/RectTransform.h"
#include "UI/LOTOWelcomeUIController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace loto::test {
namespace {

/// A scene with a mission hub (whose creation would log, were moments run) and a builder entity under a parent.
constexpr const char* TrainingScene = R"({
  "kind": "scene",
  "entities": [
    {"name": "MissionManager", "components": [{"type": "MissionManager", "fields": {"trainingId": "LOTO"}}]},
    {"name": "UI", "children": [
      {"name": "WelcomePanelBuilder", "position": [0, 1.4, 2.5], "components": [{"type": "LOTOUIBuilder"}]}
    ]}
  ]
}
)";

/// The welcome panel's children as its layout group places them: anchored to the panel's upper left corner,
/// as wide as the 560 of the panel less 40 on each side, stacked from 40 below its top 20 apart, with the
/// heights the command gave them.
void ExpectWelcomeLayout(const platform::SceneEntity& canvas)
{
    struct Placed {
        const char* name;
        glm::vec2 position;
        glm::vec2 size;
    };
    const platform::SceneEntity* panel = canvas.FindChild("Panel_Background");
    ASSERT_NE(panel, nullptr);
    for (const Placed& expected : {Placed{"Title_Text", {280, -90}, {480, 100}}, Placed{"Body_Text", {280, -410}, {480, 500}},
                                   Placed{"Button_Start", {280, -715}, {480, 70}}}) {
        const platform::SceneEntity* child = panel->FindChild(expected.name);
        ASSERT_NE(child, nullptr) << expected.name;
        const auto& rect = *child->GetComponent<platform::RectTransform>();
        EXPECT_EQ(rect.anchorMin, glm::vec2(0, 1)) << expected.name;
        EXPECT_EQ(rect.anchorMax, glm::vec2(0, 1)) << expected.name;
        EXPECT_EQ(rect.anchoredPosition, expected.position) << expected.name;
        EXPECT_EQ(rect.sizeDelta, expected.size) << expected.name;
        EXPECT_EQ(rect.Size(), expected.size) << expected.name;
    }
}

/// A content folder of the test's own with Scenes/Training.json, and runs of loto-author on it.
class AuthorCommandTest : public ::testing::Test {
protected:
    struct Run {
        int status = 0;
        std::string out;
        std::string err;
    };

    AuthorCommandTest()
    {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        folder = std::filesystem::path(LOTO_E2E_SCRATCH_DIR) / (std::string("AuthorCommandTest.") + test->name());
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder / "Scenes");
        WriteScene(TrainingScene);
    }

    void WriteScene(const std::string& text) const { std::ofstream(folder / "Scenes" / "Training.json", std::ios::binary) << text; }

    [[nodiscard]] std::string SceneText() const
    {
        std::ifstream in(folder / "Scenes" / "Training.json", std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    [[nodiscard]] std::vector<std::string> FilesInScenes() const
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder / "Scenes"))
            names.push_back(entry.path().filename().string());
        return names;
    }

    Run Author(const std::string& builder = "UI/WelcomePanelBuilder", const std::string& scene = "Scenes/Training") const
    {
        const std::vector<std::string> arguments = {"build-welcome-ui", "--content", folder.string(), "--scene", scene,
                                                    "--builder", builder};
        std::ostringstream out;
        std::ostringstream err;
        Run run;
        run.status = AuthorTool::Run(arguments, out, err);
        run.out = out.str();
        run.err = err.str();
        return run;
    }

    std::filesystem::path folder;
};

TEST_F(AuthorCommandTest, TheCommandBuildsTheCanvasOutsidePlayModeAndSavesItAsAuthoredContent)
{
    const Run run = Author();
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out, "Info: Canvas_Isolvane created!\n"
                       "Info: Title_Text created!\n"
                       "Info: Body_Text created!\n"
                       "Info: Button_Start created! Bind its onClick event to LOTOWelcomeUIController.HideWelcomePanel "
                       "in the scene data.\n"
                       "Info: Panel_Background created!\n"
                       "Info: LOTO Welcome UI built successfully! For VR, replace the GraphicRaycaster on Canvas_Isolvane "
                       "with the XR interaction layer's tracked-device ray caster.\n"
                       "loto-author: saved Scenes/Training.json\n")
        << "no moment ran: the hub's creation line is absent";
    EXPECT_EQ(FilesInScenes(), std::vector<std::string>{"Training.json"});

    platform::Engine engine;
    engine.SetAssets(std::make_unique<platform::AssetStore>(folder));
    auto roots = platform::SceneLoader::Read(engine.Assets(), "Scenes/Training");
    ASSERT_TRUE(roots.has_value());
    ASSERT_EQ(roots->size(), 2u);
    const platform::SceneEntity& builder = *(*roots)[1]->FindChild("WelcomePanelBuilder");
    EXPECT_EQ(builder.LocalPosition(), glm::vec3(0.0f, 1.4f, 2.5f));
    const platform::SceneEntity* canvas = builder.FindChild("Canvas_Isolvane");
    ASSERT_NE(canvas, nullptr);
    EXPECT_NE(canvas->GetComponent<Isolvane::UI::LOTOWelcomeUIController>(), nullptr);
    EXPECT_NE(canvas->FindChild("Panel_Background")->FindChild("Button_Start")->FindChild("Text"), nullptr);
    EXPECT_EQ((*roots)[0]->Name(), "MissionManager");
    ExpectWelcomeLayout(*canvas);
}

TEST_F(AuthorCommandTest, ASecondRunChangesNothingAndKeepsTheFileByteForByte)
{
    ASSERT_EQ(Author().status, 0);
    const std::string first = SceneText();
    const auto written = std::filesystem::last_write_time(folder / "Scenes" / "Training.json");

    const Run second = Author();
    EXPECT_EQ(second.status, 0) << second.err;
    EXPECT_EQ(second.out, "Info: Using existing Canvas_Isolvane\n"
                          "Info: Panel_Background already exists, skipping...\n"
                          "Info: LOTO Welcome UI built successfully! For VR, replace the GraphicRaycaster on "
                          "Canvas_Isolvane with the XR interaction layer's tracked-device ray caster.\n"
                          "loto-author: Scenes/Training.json is unchanged\n");
    EXPECT_EQ(SceneText(), first);
    EXPECT_EQ(std::filesystem::last_write_time(folder / "Scenes" / "Training.json"), written);
}

TEST_F(AuthorCommandTest, ABindingAddedToTheSavedSceneByHandSurvivesTheNextRun)
{
    ASSERT_EQ(Author().status, 0);
    std::string text = SceneText();
    const std::string controller = "\"type\": \"LOTOWelcomeUIController\",";
    text.replace(text.find(controller), controller.size(), controller + " \"id\": \"welcome\",");
    const std::string onClick = "\"onClick\": []";
    text.replace(text.find(onClick), onClick.size(),
                 R"("onClick": [{"target": "#welcome", "method": "HideWelcomePanel"}])");
    WriteScene(text);

    ASSERT_EQ(Author().status, 0);
    const std::string saved = SceneText();
    EXPECT_NE(saved.find("\"id\": \"welcome\""), std::string::npos);
    EXPECT_NE(saved.find("\"target\": \"#welcome\""), std::string::npos);
    EXPECT_NE(saved.find("\"method\": \"HideWelcomePanel\""), std::string::npos);
    ASSERT_EQ(Author().status, 0);
    EXPECT_EQ(SceneText(), saved);
}

TEST_F(AuthorCommandTest, AFaultyRunWritesOneLineOnStandardErrorFailsAndLeavesTheFileAsItWas)
{
    struct Case {
        const char* name;
        std::string scene;
        std::string builder;
        std::string error;
    };
    const std::string unchanged = " (Scenes/Training.json is left unchanged)\n";
    const Case cases[] = {
        {"a scene file that does not parse", "{\"kind\": \"scene\", \"entities\": [", "UI/WelcomePanelBuilder",
         "loto-author: Scenes/Training.json:1:32: "},
        {"a scene file with a bad entity",
         R"({"kind": "scene", "entities": [{"name": "UI", "components": [{"type": "NoSuchPart"}]}]})", "UI",
         "loto-author: Scenes/Training.json:1:71: unknown component type 'NoSuchPart'" + unchanged},
        {"a missing builder entity", TrainingScene, "UI/Elsewhere",
         "loto-author: no entity 'UI/Elsewhere' in Scenes/Training.json" + unchanged},
        {"an entity without the builder", TrainingScene, "MissionManager",
         "loto-author: the entity 'MissionManager' has no LOTOUIBuilder" + unchanged},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteScene(c.scene);
        const Run run = Author(c.builder);
        EXPECT_NE(run.status, 0);
        EXPECT_TRUE(run.err.starts_with(c.error)) << run.err;
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
        EXPECT_EQ(SceneText(), c.scene);
        EXPECT_EQ(FilesInScenes(), std::vector<std::string>{"Training.json"});
    }
}

TEST_F(AuthorCommandTest, AMissingSceneFileOrBadArgumentsFailWithoutWritingAnything)
{
    const Run missing = Author("UI/WelcomePanelBuilder", "Scenes/Elsewhere");
    EXPECT_NE(missing.status, 0);
    EXPECT_EQ(missing.err, "loto-author: No scene file Scenes/Elsewhere.json in the content folder\n");

    std::ostringstream out;
    std::ostringstream err;
    const std::vector<std::string> noBuilder = {"build-welcome-ui", "--content", folder.string(), "--scene", "Scenes/Training"};
    EXPECT_EQ(AuthorTool::Run(noBuilder, out, err), 2);
    EXPECT_TRUE(err.str().starts_with("loto-author: missing --builder\n")) << err.str();
    EXPECT_EQ(SceneText(), TrainingScene);
    EXPECT_EQ(FilesInScenes(), std::vector<std::string>{"Training.json"});
}

TEST_F(AuthorCommandTest, TheBundledTrainingSceneHoldsExactlyWhatTheCommandBuildsThere)
{
    std::filesystem::remove_all(folder);
    std::filesystem::copy(LOTO_BUNDLED_CONTENT_DIR, folder, std::filesystem::copy_options::recursive);
    const std::string bundled = SceneText();

    const Run run = Author("WelcomePanelBuilder");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(run.out.ends_with("loto-author: Scenes/Training.json is unchanged\n")) << run.out;
    EXPECT_EQ(SceneText(), bundled);
}

TEST_F(AuthorCommandTest, TheBundledWelcomePanelIsLaidOutAgainWhenItsSceneLoads)
{
    loto::RegisterTypes();
    platform::Engine engine;
    engine.SetAssets(std::make_unique<platform::AssetStore>(LOTO_BUNDLED_CONTENT_DIR));
    auto roots = platform::SceneLoader::Read(engine.Assets(), "Scenes/Training");
    ASSERT_TRUE(roots.has_value());
    // Starting values as the command sets them, so that only the load's layout can place the children.
    const auto builder = std::find_if(roots->begin(), roots->end(), [](const auto& root) { return root->Name() == "WelcomePanelBuilder"; });
    ASSERT_NE(builder, roots->end());
    const platform::SceneEntity& panel = *(*builder)->FindChild("Canvas_Isolvane")->FindChild("Panel_Background");
    for (const auto& child : panel.Children()) {
        auto& rect = *child->GetComponent<platform::RectTransform>();
        rect.anchorMin = rect.anchorMax = glm::vec2(0.5f);
        rect.anchoredPosition = glm::vec2(0.0f);
        rect.sizeDelta.x = 520;
    }

    platform::Scene& scene = engine.CreateScene("Training", "Scenes/Training");
    scene.AddRoots(std::move(*roots));
    engine.FinishLoading(scene);
    ExpectWelcomeLayout(*panel.Parent());
}

} // namespace
} // namespace loto::test
