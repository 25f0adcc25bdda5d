/*
 * Runs the authoring tool inside the test process and checks its exit status, both of its output
 * streams and the files it leaves behind. Each test starts with a fresh folder of its own that
 * holds Scenes/Training.json. Author is the short form for building the welcome panel, while Tool
 * takes any argument list. Results are compared as file text or read back through an Engine. Where
 * a status is pinned, 0 is success, 1 a task that failed and 2 a usage error.
 */
#include "AuthorTool.h"
#include "Registration.h"

#include "Mission/Model/Mission.h"

#include "platform/content/AssetStore.h"
#include "platform/content/SceneLoader.h"
#include "platform/engine/Engine.h"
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
    // A failed ASSERT leaves only this helper, not the test that called it. It also requires a
    // function that returns void.
    ASSERT_NE(panel, nullptr);
    // Positions are the centres of the children. Across, 560 - 2 × 40 = 480 wide puts the centre
    // at 40 + 240 = 280. Downwards, the title starts at 40 and is centred at 40 + 50 = 90; the
    // body starts at 40 + 100 + 20 = 160 and is centred at 410; the button starts at 160 + 500 +
    // 20 = 680 and is centred at 715. Down is negative.
    for (const Placed& expected : {Placed{"Title_Text", {280, -90}, {480, 100}}, Placed{"Body_Text", {280, -410}, {480, 500}},
                                   Placed{"Button_Start", {280, -715}, {480, 70}}}) {
        const platform::SceneEntity* child = panel->FindChild(expected.name);
        ASSERT_NE(child, nullptr) << expected.name;
        const auto& rect = *child->GetComponent<platform::RectTransform>();
        EXPECT_EQ(rect.anchorMin, glm::vec2(0, 1)) << expected.name;
        EXPECT_EQ(rect.anchorMax, glm::vec2(0, 1)) << expected.name;
        EXPECT_EQ(rect.anchoredPosition, expected.position) << expected.name;
        EXPECT_EQ(rect.sizeDelta, expected.size) << expected.name;
        // With both anchors at one point the parent adds nothing to the size, so Size() must equal
        // sizeDelta.
        EXPECT_EQ(rect.Size(), expected.size) << expected.name;
    }
}

/// A content folder of the test's own with Scenes/Training.json, and runs of loto-author on it.
class AuthorCommandTest : public ::testing::Test {
protected:
    // The outcome of one run of the tool: its exit status and the full text of its standard output
    // and standard error.
    struct Run {
        int status = 0;
        std::string out;
        std::string err;
    };

    AuthorCommandTest()
    {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        // The folder carries the test's name, so tests that run side by side do not disturb each
        // other. It is emptied at the start and not at the end, so the files of the last run
        // remain for inspection.
        folder = std::filesystem::path(LOTO_E2E_SCRATCH_DIR) / (std::string("AuthorCommandTest.") + test->name());
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder / "Scenes");
        WriteScene(TrainingScene);
    }

    // The temporary stream is closed at the end of the statement, so the text is complete on disk
    // before a run reads it. Binary mode keeps the bytes as given, which the tests that compare
    // whole files need.
    void WriteScene(const std::string& text) const { std::ofstream(folder / "Scenes" / "Training.json", std::ios::binary) << text; }

    // Gives an empty string if the file can't be opened, so a lost scene file shows up as a
    // mismatch in the comparison. A symbolic link is followed to its target.
    [[nodiscard]] std::string SceneText() const
    {
        std::ifstream in(folder / "Scenes" / "Training.json", std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // Names everything in the scenes folder, which reveals temporary files left by a save. The
    // order is unspecified; callers compare with a single name, so it does not matter.
    [[nodiscard]] std::vector<std::string> FilesInScenes() const
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder / "Scenes"))
            names.push_back(entry.path().filename().string());
        return names;
    }

    // The defaults fit TrainingScene, where the builder lies under the entity UI. The scene is
    // given without its .json ending.
    Run Author(const std::string& builder = "UI/WelcomePanelBuilder", const std::string& scene = "Scenes/Training") const
    {
        return Tool({"build-welcome-ui", "--content", folder.string(), "--scene", scene, "--builder", builder});
    }

    /// A run of loto-author with these arguments.
    static Run Tool(const std::vector<std::string>& arguments)
    {
        // The tool writes to the streams it is handed, so its output can be captured without
        // starting a process.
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
    // The panel's line comes after those of its three children, so it is logged once its content
    // is complete. The last line comes from the tool itself, after the builder's messages.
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
    // Reads the saved file into entities without putting them into a scene or finishing a load, so
    // what follows looks at what the command wrote.
    auto roots = platform::SceneLoader::Read(engine.Assets(), "Scenes/Training");
    ASSERT_TRUE(roots.has_value());
    ASSERT_EQ(roots->size(), 2u);
    const platform::SceneEntity& builder = *(*roots)[1]->FindChild("WelcomePanelBuilder");
    // The builder's own position must survive the save, since the whole scene is written again and
    // not just the new canvas.
    EXPECT_EQ(builder.LocalPosition(), glm::vec3(0.0f, 1.4f, 2.5f));
    const platform::SceneEntity* canvas = builder.FindChild("Canvas_Isolvane");
    ASSERT_NE(canvas, nullptr);
    EXPECT_NE(canvas->GetComponent<Isolvane::UI::LOTOWelcomeUIController>(), nullptr);
    EXPECT_NE(canvas->FindChild("Panel_Background")->FindChild("Button_Start")->FindChild("Text"), nullptr);
    EXPECT_EQ((*roots)[0]->Name(), "MissionManager");
    // The positions set by the layout group are part of the saved file, not only the starting
    // values the command gave.
    ExpectWelcomeLayout(*canvas);
}

TEST_F(AuthorCommandTest, ASecondRunChangesNothingAndKeepsTheFileByteForByte)
{
    ASSERT_EQ(Author().status, 0);
    const std::string first = SceneText();
    // The time shows more than the text does: writing the same bytes again would leave the text
    // equal but change the time.
    const auto written = std::filesystem::last_write_time(folder / "Scenes" / "Training.json");

    const Run second = Author();
    EXPECT_EQ(second.status, 0) << second.err;
    // The existing panel is skipped as a whole, so its children produce no lines in this run.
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
    // The controller needs an id before the binding below can point at it as "#welcome". If the
    // searched text were absent, find would return npos and replace would throw, so the test fails
    // when the saved form changes.
    text.replace(text.find(controller), controller.size(), controller + " \"id\": \"welcome\",");
    const std::string onClick = "\"onClick\": []";
    text.replace(text.find(onClick), onClick.size(),
                 R"("onClick": [{"target": "#welcome", "method": "HideWelcomePanel"}])");
    WriteScene(text);

    ASSERT_EQ(Author().status, 0);
    // The first run after the edit may lay the text out anew, so only the pieces added by hand are
    // looked for here. The run after that must reproduce the file exactly.
    const std::string saved = SceneText();
    EXPECT_NE(saved.find("\"id\": \"welcome\""), std::string::npos);
    EXPECT_NE(saved.find("\"target\": \"#welcome\""), std::string::npos);
    EXPECT_NE(saved.find("\"method\": \"HideWelcomePanel\""), std::string::npos);
    ASSERT_EQ(Author().status, 0);
    EXPECT_EQ(SceneText(), saved);
}

TEST_F(AuthorCommandTest, AFaultyRunWritesOneLineOnStandardErrorFailsAndLeavesTheFileAsItWas)
{
    // One fault per case; the error is the expected start of standard error, not necessarily the
    // whole of it.
    struct Case {
        const char* name;
        std::string scene;
        std::string builder;
        std::string error;
    };
    const std::string unchanged = " (Scenes/Training.json is left unchanged)\n";
    // Positions are line and column, counted from 1. The unfinished text is 31 characters long, so
    // its error lies at column 32, just past the end. Column 71 in the second case is the opening
    // quote of "NoSuchPart".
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
        // Each case overwrites the scene, so no case depends on what the one before left.
        WriteScene(c.scene);
        const Run run = Author(c.builder);
        EXPECT_NE(run.status, 0);
        EXPECT_TRUE(run.err.starts_with(c.error)) << run.err;
        // One newline means that the fault is reported once, without further messages after it.
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
        EXPECT_EQ(SceneText(), c.scene);
        EXPECT_EQ(FilesInScenes(), std::vector<std::string>{"Training.json"});
    }
}

TEST_F(AuthorCommandTest, AMissingSceneFileOrBadArgumentsFailWithoutWritingAnything)
{
    const Run missing = Author("UI/WelcomePanelBuilder", "Scenes/Elsewhere");
    // The scene is well named but absent, so the message gives the full file name with the ending
    // added by the tool.
    EXPECT_NE(missing.status, 0);
    EXPECT_EQ(missing.err, "loto-author: No scene file Scenes/Elsewhere.json in the content folder\n");

    const Run noBuilder = Tool({"build-welcome-ui", "--content", folder.string(), "--scene", "Scenes/Training"});
    // A missing option is a usage error, found before the scene is touched. Only the start of the
    // message is checked, as a hint follows in brackets.
    EXPECT_EQ(noBuilder.status, 2);
    EXPECT_TRUE(noBuilder.err.starts_with("loto-author: missing --builder (")) << noBuilder.err;
    EXPECT_EQ(SceneText(), TrainingScene);
    EXPECT_EQ(FilesInScenes(), std::vector<std::string>{"Training.json"});
}

TEST_F(AuthorCommandTest, TheBundledTrainingSceneHoldsExactlyWhatTheCommandBuildsThere)
{
    // The fixture's own scene has to go first, because copy without an overwrite option fails on a
    // file that already exists. Working on a copy keeps the bundled content out of the tool's
    // reach.
    std::filesystem::remove_all(folder);
    std::filesystem::copy(LOTO_BUNDLED_CONTENT_DIR, folder, std::filesystem::copy_options::recursive);
    const std::string bundled = SceneText();

    // In the bundled scene the builder is a root entity, so its path has no "UI/" in front.
    const Run run = Author("WelcomePanelBuilder");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(run.out.ends_with("loto-author: Scenes/Training.json is unchanged\n")) << run.out;
    EXPECT_EQ(SceneText(), bundled);
}

TEST_F(AuthorCommandTest, ASaveThatWouldDropCommentsIsRefusedUnlessAskedForAndACommentAloneIsNoChange)
{
    // The comment starts the file, which is why the refusal names position 1:1.
    const std::string commented = std::string("// the training room\n") + TrainingScene;
    WriteScene(commented);
    const Run refused = Author();
    EXPECT_NE(refused.status, 0);
    EXPECT_EQ(refused.err, "loto-author: Scenes/Training.json:1:1: saving would drop this comment and any other; run "
                           "again with --drop-comments to save without them (Scenes/Training.json is left unchanged)\n");
    EXPECT_EQ(SceneText(), commented);

    // Goes through Tool, since Author has no way to pass the extra option.
    const Run dropped = Tool({"build-welcome-ui", "--content", folder.string(), "--scene", "Scenes/Training",
                              "--drop-comments", "--builder", "UI/WelcomePanelBuilder"});
    ASSERT_EQ(dropped.status, 0) << dropped.err;
    EXPECT_TRUE(dropped.out.ends_with("loto-author: saved Scenes/Training.json\n")) << dropped.out;
    EXPECT_EQ(SceneText().find("//"), std::string::npos);

    // The canvas is in the scene by now, so the command has nothing to add and nothing to save.
    // The comment is in no danger, and the run succeeds without --drop-comments.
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
    // Replaces the whole mode, which takes away the owner's right to write. The folder stays
    // writable, so putting a new file in the old one's place would still be possible; the tool has
    // to respect the file's own mode.
    std::filesystem::permissions(scene, std::filesystem::perms::owner_read | std::filesystem::perms::group_read);
    const Run readOnly = Author();
    EXPECT_NE(readOnly.status, 0);
    EXPECT_EQ(readOnly.err, "loto-author: cannot save " + scene.string() +
                                ": it is read-only (Scenes/Training.json is left unchanged)\n");
    EXPECT_EQ(SceneText(), TrainingScene);
    // The mode must be as before too, so the tool may not lift the protection in order to save.
    EXPECT_EQ(std::filesystem::status(scene).permissions(),
              std::filesystem::perms::owner_read | std::filesystem::perms::group_read);

    std::filesystem::remove(scene);
    std::ofstream(folder / "Scenes" / "Real.json") << TrainingScene;
    // The target is relative to the folder of the link, so it means Scenes/Real.json.
    std::filesystem::create_symlink("Real.json", scene);
    const Run link = Author();
    EXPECT_NE(link.status, 0);
    EXPECT_TRUE(link.err.find("it is a symbolic link") != std::string::npos) << link.err;
    // Saving over the link would turn it into a plain file and leave Real.json behind. SceneText
    // reads through the link, so the check after this one covers the target's text.
    EXPECT_TRUE(std::filesystem::is_symlink(scene));
    EXPECT_EQ(SceneText(), TrainingScene);
}

TEST_F(AuthorCommandTest, FileSystemFaultsGiveOneLineNotAnAbort)
{
    std::filesystem::remove(folder / "Scenes" / "Training.json");
    // The link points at itself, so opening it can never reach a file. Next to it come a folder
    // with a scene file's name and a plain file to be passed off as the content folder.
    std::filesystem::create_symlink("Training.json", folder / "Scenes" / "Training.json");
    std::filesystem::create_directories(folder / "Scenes" / "Folder.json");
    std::ofstream(folder / "Plain") << "not a folder";
    struct Case {
        std::string content;
        std::string scene;
        std::string err;
    };
    // With its 300 letters the name exceeds the 255 bytes that common file systems allow for one
    // name.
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
        // An exception that left the tool here would fail the test, so each fault has to come back
        // as a status and a message.
        const Run run = Tool({"build-welcome-ui", "--content", c.content, "--scene", c.scene, "--builder",
                              "UI/WelcomePanelBuilder"});
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err, c.err);
    }
}

TEST_F(AuthorCommandTest, TheBundledWelcomePanelIsLaidOutAgainWhenItsSceneLoads)
{
    // No run of the tool comes before the load in this test, so the component types are registered
    // here.
    loto::RegisterTypes();
    platform::Engine engine;
    // Reads the bundled folder directly, without a copy, because nothing here writes to it.
    engine.SetAssets(std::make_unique<platform::AssetStore>(LOTO_BUNDLED_CONTENT_DIR));
    auto roots = platform::SceneLoader::Read(engine.Assets(), "Scenes/Training");
    ASSERT_TRUE(roots.has_value());
    // Starting values as the command sets them, so that only the load's layout can place the children.
    const auto builder = std::find_if(roots->begin(), roots->end(), [](const auto& root) { return root->Name() == "WelcomePanelBuilder"; });
    // Dereferencing the end of the list below would be undefined, so the test stops here if the
    // builder is absent.
    ASSERT_NE(builder, roots->end());
    const platform::SceneEntity& panel = *(*builder)->FindChild("Canvas_Isolvane")->FindChild("Panel_Background");
    // Centre anchors, a zero position and a width of 520 all differ from what ExpectWelcomeLayout
    // demands, so a load that left the children alone would fail. The heights stay as read,
    // because the layout takes them over instead of choosing them.
    for (const auto& child : panel.Children()) {
        auto& rect = *child->GetComponent<platform::RectTransform>();
        rect.anchorMin = rect.anchorMax = glm::vec2(0.5f);
        rect.anchoredPosition = glm::vec2(0.0f);
        rect.sizeDelta.x = 520;
    }

    platform::Scene& scene = engine.CreateScene("Training", "Scenes/Training");
    // The roots are held by pointer, so moving them into the scene leaves the entities where they
    // are and the reference to the panel stays valid. They have to be in the scene before
    // FinishLoading, which runs the layout.
    scene.AddRoots(std::move(*roots));
    engine.FinishLoading(scene);
    // The helper looks for the panel below the canvas, hence the step up to the parent.
    ExpectWelcomeLayout(*panel.Parent());
}

/// A scene with a flip switch, switched on, under a panel turned half round, for the drawing of the selected entity.
constexpr const char* SwitchScene = R"({
  "kind": "scene",
  "entities": [
    {"name": "Panel", "position": [1, 2, 3], "rotation": [0, 1, 0, 0], "children": [
      {"name": "Breaker", "position": [0, 0, 0.5], "components": [{"type": "TriggerSwitchToggle", "fields": {"isOn": true}}]},
      {"name": "Label"}
    ]}
  ]
}
)";

TEST_F(AuthorCommandTest, HelpListsEveryCommandOnStandardOutputAndNoCommandIsAUsageError)
{
    // All three spellings have to give the same help, on standard output and with status 0.
    for (const char* help : {"--help", "-h", "help"}) {
        const Run run = Tool({help});
        EXPECT_EQ(run.status, 0) << help;
        EXPECT_EQ(run.err, "") << help;
        // The line breaks around "menu" make it match a line of its own and not the word inside
        // another text.
        for (const char* command : {"build-welcome-ui --content DIR --scene SCENE --builder ENTITY/PATH",
                                    "describe [TYPE]", "\n  menu\n", "new-asset ENTRY --content DIR [--folder PATH]",
                                    "draw-selected --content DIR --scene SCENE --entity ENTITY/PATH",
                                    "runs \"Build LOTO Welcome UI\" on the LOTOUIBuilder"})
            EXPECT_NE(run.out.find(command), std::string::npos) << help << " lacks " << command;
    }
    // An empty argument list also prints usage, but on standard error and with status 2, so a
    // script that forgot the command notices it.
    const Run none = Tool({});
    EXPECT_EQ(none.status, 2);
    EXPECT_TRUE(none.err.starts_with("usage: loto-author COMMAND")) << none.err;
    const Run unknown = Tool({"draw"});
    EXPECT_EQ(unknown.status, 2);
    EXPECT_EQ(unknown.err,
              "loto-author: unknown command 'draw' (loto-author --help lists the commands and their options)\n");
    // The option stands last, so there is no argument after it to take as its value.
    const Run noValue = Tool({"draw-selected", "--content", "content", "--scene"});
    EXPECT_EQ(noValue.status, 2);
    EXPECT_TRUE(noValue.err.starts_with("loto-author: --scene needs a value (")) << noValue.err;
}

TEST_F(AuthorCommandTest, DescribeShowsTheFieldsInOrderWithTheirHeadingsTooltipsAndDefaults)
{
    const Run run = Tool({"describe", "TriggerSwitchToggle"});
    EXPECT_EQ(run.status, 0) << run.err;
    // The whole text is compared, which pins the order of the fields, the place of the headings
    // and the number format, with at least one decimal as in "-40.0".
    EXPECT_EQ(run.out,
              "TriggerSwitchToggle (component)\n"
              "  heading \"Switch Settings\"\n"
              "    rotationAxis: vector [x, y, z], default [0.0, 0.0, 1.0]\n"
              "      tooltip \"Rotation axis in local space (usually Z for left-right flip)\"\n"
              "    offAngle: number, default -40.0\n"
              "      tooltip \"Angle when switch is OFF (down position)\"\n"
              "    onAngle: number, default 0.0\n"
              "      tooltip \"Angle when switch is ON (up/default position)\"\n"
              "    animationSpeed: number, default 10.0\n"
              "      tooltip \"Speed of switch animation\"\n"
              "    startOn: yes/no, default true\n"
              "      tooltip \"Should the switch start in the ON position?\"\n"
              "    isOn: yes/no, default false\n"
              "      tooltip \"Current state of the switch (read-only at runtime)\"\n"
              "  heading \"Detection Settings\"\n"
              "    controllerTag: text, default \"ControllerTouch\"\n"
              "      tooltip \"Tag to detect on the controller collider. Leave empty to detect any collider.\"\n"
              "    toggleCooldown: number, default 0.3\n"
              "      tooltip \"Cooldown between toggles to prevent rapid switching\"\n"
              "  heading \"Audio (Optional)\"\n"
              "    toggleSound: reference to AudioClip, default null\n"
              "      tooltip \"Sound to play when switch toggles\"\n"
              "  draws when selected\n");

    struct Case {
        const char* type;
        // Pieces that must occur somewhere in the output. Many span several lines, which ties a
        // tooltip, unit or slider to its neighbours in the listing.
        std::vector<const char*> lines;
    };
    // Covers what the switch above does not have: sliders, units, required components, commands,
    // asset menu entries and fields that are not shown.
    const Case cases[] = {
        {"XRResolutionScaler",
         {"      tooltip \"Resolution scale multiplier (1.0 = native, 1.2 = 120% resolution)\"\n"
          "      slider from 0.5 to 2\n"}},
        {"PushButtonToggleHandler",
         {"  heading \"Settings\"\n    triggerThreshold: number, default 0.5\n      tooltip",
          "harder press.\"\n      slider from 0 to 1\n"}},
        {"MissionManager", {"    nextMissionDelay: number, default 2.0\n      unit seconds\n"}},
        {"MissionStepTrigger",
         {"  heading \"Mission Settings\"\n    missionCode:",
          "  heading \"Trigger Settings\"\n    hideObjectAfterTrigger:",
          "  heading \"Flash Message\"\n    showFlashMessage:", "  requires XRSimpleInteractable on its entity\n"}},
        {"LOTOUIBuilder", {"  command \"Build LOTO Welcome UI\"\n", "  heading \"Configuration\"\n    titleColor:"}},
        {"Mission",
         {"Mission (asset)\n", "  created from \"Isolvane/Mission\" as \"New Mission\", menu order -1000\n"}},
        {"GameSceneManager",
         {"  heading \"Persistent Singleton\"\n    UnparentOnAwake: yes/no, default true\n      tooltip \"if "
          "this is true, this singleton will auto detach if it finds itself parented on awake\"\n"}},
        {"Rigidbody", {"      not shown in the authoring tool\n"}},
    };
    for (const Case& c : cases) {
        const Run described = Tool({"describe", c.type});
        EXPECT_EQ(described.status, 0) << c.type << described.err;
        for (const char* line : c.lines)
            EXPECT_NE(described.out.find(line), std::string::npos) << c.type << " lacks " << line << "\n"
                                                                   << described.out;
    }

    // The name is the beginning of an existing type's name, so this also shows that names must
    // match in full.
    const Run unknown = Tool({"describe", "TriggerSwitch"});
    EXPECT_EQ(unknown.status, 1);
    EXPECT_EQ(unknown.err, "loto-author: no type named 'TriggerSwitch'\n");
    // Without a name every type is described, and the blank line in the searched text separates
    // one description from the next.
    const Run all = Tool({"describe"});
    EXPECT_EQ(all.status, 0);
    EXPECT_NE(all.out.find("\n\nTriggerSwitchToggle (component)\n  heading \"Switch Settings\"\n"), std::string::npos);
    // At most one type may be named; two valid ones are still a usage error.
    EXPECT_EQ(Tool({"describe", "Mission", "MissionStep"}).status, 2);
}

TEST_F(AuthorCommandTest, NewAssetWritesTheMenuEntrysDefaultsUnderTheNextFreeNameAndTheMissionLoadsCleanly)
{
    const Run menu = Tool({"menu"});
    EXPECT_EQ(menu.status, 0);
    EXPECT_EQ(menu.out, "Isolvane/Mission: a new Mission named \"New Mission\" (order -1000)\n");

    // The fixture creates only the Scenes folder, so the tool has to make Missions itself.
    const std::vector<std::string> create = {"new-asset",     "Isolvane/Mission", "--content",
                                             folder.string(), "--folder",         "Missions"};
    const Run first = Tool(create);
    EXPECT_EQ(first.status, 0) << first.err;
    EXPECT_EQ(first.out, "loto-author: created Missions/New Mission.json\n");
    // The same arguments again must not overwrite the first asset; the name gets a number instead.
    const Run second = Tool(create);
    EXPECT_EQ(second.out, "loto-author: created Missions/New Mission 1.json\n");
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder / "Missions"))
        files.push_back(entry.path().filename().string());
    // The directory gives its entries in no fixed order. Sorted, "New Mission 1.json" comes first,
    // because a space ranks before a full stop.
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<std::string>{"New Mission 1.json", "New Mission.json"}))
        << "no temporary file is left";

    platform::Engine engine;
    auto log = std::make_shared<platform::MemorySink>();
    // The sink is attached before the load, so any complaint about the new file would be caught.
    // The empty list below is what "cleanly" in the test's name means.
    engine.GetLog().AddSink(log);
    engine.SetAssets(std::make_unique<platform::AssetStore>(folder));
    const auto* mission = engine.Assets().Load<Mission::Model::Mission>("Missions/New Mission");
    ASSERT_NE(mission, nullptr);
    EXPECT_EQ(log->Messages(), std::vector<std::string>{});
    // These values come from the written file, so they show the defaults after a full trip through
    // saving and loading.
    EXPECT_TRUE(mission->active);
    EXPECT_TRUE(mission->requiredSteps.empty());

    struct Case {
        std::vector<std::string> arguments;
        int status;
        std::string err;
    };
    // Mistakes in the form of the arguments end with 2, among them a folder that climbs out of the
    // content folder. A menu entry or content folder that can't be found ends with 1.
    const Case cases[] = {
        {{"new-asset", "Isolvane/Step", "--content", folder.string()},
         1,
         "loto-author: no menu entry 'Isolvane/Step' (see loto-author menu)\n"},
        {{"new-asset", "Isolvane/Mission", "--content", (folder / "Nowhere").string()},
         1,
         "loto-author: no content folder " + (folder / "Nowhere").string() + "\n"},
        {{"new-asset", "Isolvane/Mission", "--content", folder.string(), "--folder", "../Outside"},
         2,
         "loto-author: folder '../Outside' is refused: "},
        {{"new-asset", "--content", folder.string()}, 2, "loto-author: new-asset needs a menu entry ("},
    };
    for (const Case& c : cases) {
        const Run run = Tool(c.arguments);
        EXPECT_EQ(run.status, c.status) << c.arguments[1];
        EXPECT_TRUE(run.err.starts_with(c.err)) << run.err;
    }
    // "../Outside" counts from the content folder and would have landed beside it, so that is the
    // place to look.
    EXPECT_FALSE(std::filesystem::exists(folder.parent_path() / "Outside"));
}

TEST_F(AuthorCommandTest, DrawSelectedPrintsTheSwitchsSphereAndRayAndTakesTheSceneWithOrWithoutItsEnding)
{
    WriteScene(SwitchScene);
    for (const char* scene : {"Scenes/Training", "Scenes/Training.json"}) {
        const Run run =
            Tool({"draw-selected", "--content", folder.string(), "--scene", scene, "--entity", "Panel/Breaker"});
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.err, "");
        // The quaternion [0, 1, 0, 0] is a half turn about y. It takes the switch's local (0, 0,
        // 0.5) to (0, 0, -0.5), and with the panel at (1, 2, 3) the centre becomes (1, 2, 2.5).
        // The ray starts there and runs along negative z.
        EXPECT_EQ(run.out, "wire sphere centre (1, 2, 2.5) radius 0.02 RGBA(0, 1, 0, 1)\n"
                           "ray from (1, 2, 2.5) along (0, 0, -0.05) RGBA(1, 0.92156863, 0.015686275, 1)\n")
            << scene;
    }
    // An entity that draws nothing is not an error: the tool says so on standard output and ends
    // with 0.
    const Run plain =
        Tool({"draw-selected", "--content", folder.string(), "--scene", "Scenes/Training", "--entity", "Panel/Label"});
    EXPECT_EQ(plain.status, 0);
    EXPECT_EQ(plain.out, "loto-author: 'Panel/Label' draws nothing when selected\n");
    const Run missing =
        Tool({"draw-selected", "--content", folder.string(), "--scene", "Scenes/Training", "--entity", "Panel/Lever"});
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.err, "loto-author: no entity 'Panel/Lever' in Scenes/Training.json\n");
    // The scene is looked for first, so the message is about the file and not about the entity.
    const Run noScene =
        Tool({"draw-selected", "--content", folder.string(), "--scene", "Scenes/Press.json", "--entity", "Panel"});
    EXPECT_EQ(noScene.status, 1);
    EXPECT_EQ(noScene.err, "Error: No scene file Scenes/Press.json in the content folder\n");

    std::string faulty = SwitchScene;
    // The 17 characters replaced are exactly {"name": "Label"}. The new text stays on the same
    // line, the sixth, where the misspelt type's opening quote stands in column 49 as the error
    // below reports.
    faulty.replace(faulty.find("{\"name\": \"Label\"}"), 17, "{\"name\": \"Label\", \"components\": [{\"type\": \"Lable\"}]}");
    WriteScene(faulty);
    const Run withError =
        Tool({"draw-selected", "--content", folder.string(), "--scene", "Scenes/Training", "--entity", "Panel/Breaker"});
    // Nothing is saved by this command, so it can go on after a faulty component, while
    // build-welcome-ui refuses a scene with an unknown type.
    EXPECT_EQ(withError.status, 0) << "the faulty item is left out, the rest is drawn";
    EXPECT_TRUE(withError.err.starts_with("Error: Scenes/Training.json:6:49: unknown component type 'Lable'"))
        << withError.err;
    EXPECT_EQ(std::count(withError.err.begin(), withError.err.end(), '\n'), 1) << withError.err;
    // Two lines, the sphere and the ray, show that the switch is drawn in full despite the fault
    // in its sibling.
    EXPECT_EQ(std::count(withError.out.begin(), withError.out.end(), '\n'), 2) << withError.out;
}

} // namespace
} // namespace loto::test
