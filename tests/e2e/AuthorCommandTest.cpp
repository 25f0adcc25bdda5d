#include "AuthorTool.h"

#include "platform/content/AssetStore.h"
#include "platform/content/SceneLoader.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneEntity.h"
#include "UI/LOTOWelcomeUIController.h"

#include <gtest/gtest.h>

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

TEST_F(AuthorCommandTest, ASaveThatWouldDropCommentsIsRefusedUnlessAskedForAndACommentAloneIsNoChange)
{
    const std::string commented = std::string("// the training room\n") + TrainingScene;
    WriteScene(commented);
    const Run refused = Author();
    EXPECT_NE(refused.status, 0);
    EXPECT_EQ(refused.err, "loto-author: Scenes/Training.json:1:1: saving would drop this comment and any other; run "
                           "again with --drop-comments to save without them (Scenes/Training.json is left unchanged)\n");
    EXPECT_EQ(SceneText(), commented);

    const std::vector<std::string> arguments = {"build-welcome-ui", "--content", folder.string(), "--scene",
                                                "Scenes/Training", "--drop-comments", "--builder", "UI/WelcomePanelBuilder"};
    std::ostringstream out;
    std::ostringstream err;
    ASSERT_EQ(AuthorTool::Run(arguments, out, err), 0) << err.str();
    EXPECT_TRUE(out.str().ends_with("loto-author: saved Scenes/Training.json\n")) << out.str();
    EXPECT_EQ(SceneText().find("//"), std::string::npos);

    const std::string annotated = "/* checked by the trainer */\n" + SceneText();
    WriteScene(annotated);
    const Run again = Author();
    EXPECT_EQ(again.status, 0) << again.err;
    EXPECT_TRUE(again.out.ends_with("loto-author: Scenes/Training.json is unchanged\n")) << again.out;
    EXPECT_EQ(SceneText(), annotated);
}

TEST_F(AuthorCommandTest, AReadOnlySceneOrALinkIsNotReplaced)
{
    const std::filesystem::path scene = folder / "Scenes" / "Training.json";
    std::filesystem::permissions(scene, std::filesystem::perms::owner_read | std::filesystem::perms::group_read);
    const Run readOnly = Author();
    EXPECT_NE(readOnly.status, 0);
    EXPECT_EQ(readOnly.err, "loto-author: cannot save " + scene.string() +
                                ": it is read-only (Scenes/Training.json is left unchanged)\n");
    EXPECT_EQ(SceneText(), TrainingScene);
    EXPECT_EQ(std::filesystem::status(scene).permissions(),
              std::filesystem::perms::owner_read | std::filesystem::perms::group_read);

    std::filesystem::remove(scene);
    std::ofstream(folder / "Scenes" / "Real.json") << TrainingScene;
    std::filesystem::create_symlink("Real.json", scene);
    const Run link = Author();
    EXPECT_NE(link.status, 0);
    EXPECT_TRUE(link.err.find("it is a symbolic link") != std::string::npos) << link.err;
    EXPECT_TRUE(std::filesystem::is_symlink(scene));
    EXPECT_EQ(SceneText(), TrainingScene);
}

TEST_F(AuthorCommandTest, FileSystemFaultsGiveOneLineNotAnAbort)
{
    std::filesystem::remove(folder / "Scenes" / "Training.json");
    std::filesystem::create_symlink("Training.json", folder / "Scenes" / "Training.json");
    std::filesystem::create_directories(folder / "Scenes" / "Folder.json");
    std::ofstream(folder / "Plain") << "not a folder";
    struct Case {
        std::string content;
        std::string scene;
        std::string err;
    };
    const std::string longName = "Scenes/" + std::string(300, 'n');
    const Case cases[] = {
        {folder.string(), "Scenes/Training",
         "loto-author: Cannot read the scene file Scenes/Training.json: Too many levels of symbolic links\n"},
        {folder.string(), "Scenes/Folder", "loto-author: Cannot read the scene file Scenes/Folder.json: it is a folder\n"},
        {folder.string(), longName,
         "loto-author: Cannot read the scene file " + longName + ".json: File name too long\n"},
        {(folder / "Plain").string(), "Scenes/Training",
         "loto-author: the content folder " + (folder / "Plain").string() + " is not a folder\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        const std::vector<std::string> arguments = {"build-welcome-ui", "--content", c.content, "--scene", c.scene,
                                                    "--builder", "UI/WelcomePanelBuilder"};
        std::ostringstream out;
        std::ostringstream err;
        EXPECT_EQ(AuthorTool::Run(arguments, out, err), 1);
        EXPECT_EQ(err.str(), c.err);
    }
}

} // namespace
} // namespace loto::test
