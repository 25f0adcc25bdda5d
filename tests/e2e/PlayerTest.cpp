/*
 * Checks the player's command line and launch from two sides. The PlayerOptionsTest cases call the
 * parser directly and compare the resulting fields. The PlayerTest cases run the player through
 * the fixture's Play and compare its exit status, standard streams and log. The bad-option cases
 * expect status 2, while problems in the content or in a scenario's action are logged and leave
 * the status at 0. Cases that need content of their own write it into the fixture's folder first
 * and pass that folder with --content.
 */
#include "PlayerFixture.h"

#include "PlayerOptions.h"

#include <algorithm>

namespace loto::test {
namespace {

using player::PlayerOptions;

// Unwraps the parser's result, which holds either the options or a text naming the problem.
// ADD_FAILURE doesn't stop the test, so after a parse problem the caller goes on with default
// options and its own checks may fail as well; the first failure shows the cause.
PlayerOptions Parsed(std::vector<std::string_view> arguments)
{
    auto parsed = PlayerOptions::Parse(arguments);
    if (auto* problem = std::get_if<std::string>(&parsed)) ADD_FAILURE() << *problem;
    return std::get_if<PlayerOptions>(&parsed) ? std::get<PlayerOptions>(parsed) : PlayerOptions{};
}

TEST(PlayerOptionsTest, WithoutArgumentsThePlayerRunsTheBundledContentAsASimulatorAt90Fps)
{
    const PlayerOptions options = Parsed({});
    EXPECT_EQ(options.content, std::filesystem::path(LOTO_BUNDLED_CONTENT_DIR));
    EXPECT_FALSE(options.scenario);
    EXPECT_EQ(options.device, platform::DeviceProfile::Simulator);
    EXPECT_EQ(options.fps, 90);
    EXPECT_EQ(options.frames, PlayerOptions::DefaultFrameBound);
    EXPECT_FALSE(options.realtime);
    EXPECT_FALSE(options.show);
    EXPECT_FALSE(options.help);
}

TEST(PlayerOptionsTest, EveryOptionTakesItsValue)
{
    // Every value differs from the one expected without arguments, so an option that was read but
    // not stored would show up. The value 0 for --frames is the lowest the parser takes, and
    // --help is stored like the other flags without cutting the parse short.
    const PlayerOptions options = Parsed({"--content", "/data/content", "--scenario", "run.json", "--device", "other-xr",
                                          "--fps", "60", "--frames", "0", "--realtime", "--show", "--help"});
    EXPECT_EQ(options.content, std::filesystem::path("/data/content"));
    EXPECT_EQ(options.scenario, std::filesystem::path("run.json"));
    EXPECT_EQ(options.device, platform::DeviceProfile::OtherXR);
    EXPECT_EQ(options.fps, 60);
    EXPECT_EQ(options.frames, 0u);
    EXPECT_TRUE(options.realtime);
    EXPECT_TRUE(options.show);
    EXPECT_TRUE(options.help);
    EXPECT_EQ(Parsed({"--device", "quest"}).device, platform::DeviceProfile::Quest);
    EXPECT_EQ(Parsed({"--device", "simulator"}).device, platform::DeviceProfile::Simulator);
}

class PlayerTest : public PlayerFixture {};

TEST_F(PlayerTest, BadOptionsStopThePlayerWithOneLineAndStatus2)
{
    struct Case {
        std::vector<std::string> arguments;
        const char* line;
    };
    // The numeric cases sit just outside the accepted ranges: 0 and 1001 for the 1 to 1000 of
    // --fps, -1 for the 0 upwards of --frames. Both values of the repeated --fps would be valid
    // alone, so it is the repetition that is refused. The last two cases parse well but name paths
    // that do not exist, and they still end with status 2.
    const Case cases[] = {
        {{"--speed", "2"}, "loto-player: unknown option '--speed' (see --help)"},
        {{"content"}, "loto-player: unknown option 'content' (see --help)"},
        {{"--content"}, "loto-player: option '--content' needs a value"},
        {{"--device", "vive"}, "loto-player: unknown device 'vive' (expected quest, other-xr or simulator)"},
        {{"--fps", "0"}, "loto-player: --fps takes a whole number from 1 to 1000, not '0'"},
        {{"--fps", "90.5"}, "loto-player: --fps takes a whole number from 1 to 1000, not '90.5'"},
        {{"--fps", "1001"}, "loto-player: --fps takes a whole number from 1 to 1000, not '1001'"},
        {{"--frames", "-1"}, "loto-player: --frames takes a whole number from 0 to 1000000000, not '-1'"},
        {{"--frames", "ten"}, "loto-player: --frames takes a whole number from 0 to 1000000000, not 'ten'"},
        {{"--fps", "30", "--fps", "60"}, "loto-player: option '--fps' is given twice"},
        {{"--content", "/no/such/folder"}, "loto-player: content folder '/no/such/folder' does not exist"},
        {{"--scenario", "/no/such/scenario.json"}, "loto-player: no scenario file '/no/such/scenario.json'"},
    };
    for (const Case& c : cases) {
        const Run run = Play(c.arguments);
        EXPECT_EQ(run.exitCode, 2) << c.line;
        // The whole error text is compared, its line break included, so a second message or a
        // usage text after the first line would fail here. The empty log shows that the run
        // stopped before it logged anything.
        EXPECT_EQ(run.errors, std::string(c.line) + "\n");
        EXPECT_TRUE(run.out.empty());
        EXPECT_TRUE(run.log.empty());
    }
}

TEST_F(PlayerTest, HelpPrintsTheUsageAndRunsNothing)
{
    const Run run = Play({"--help"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, PlayerOptions::Usage());
    EXPECT_TRUE(run.errors.empty());
    EXPECT_TRUE(run.log.empty());
}

TEST_F(PlayerTest, TheBundledContentRunsCleanlyAndTheSameEachTime)
{
    const Run first = Play({});
    const Run second = Play({});
    EXPECT_EQ(first.exitCode, 0);
    EXPECT_TRUE(first.errors.empty()) << first.errors;
    for (const std::string& line : first.log) EXPECT_FALSE(line.starts_with("Error:")) << line;
    // Compares the complete logs, order included, so anything that varies from run to run, such as
    // a clock reading or an unordered traversal that reaches the log, breaks this test.
    EXPECT_EQ(first.log, second.log);
}

TEST_F(PlayerTest, TheDeviceIsChosenBeforeTheLaunch)
{
    struct Case {
        const char* device;
        const char* line;
    };
    for (const Case& c : {Case{"quest", "Info: [PlayerManager] Detected XR Platform - Is Meta Device: True"},
                          Case{"simulator", "Info: [PlayerManager] Detected XR Platform - Is Meta Device: False"}}) {
        // One frame is enough, because the expected line comes from the launch. A device set only
        // after the launch would leave the wrong answer in the log.
        const Run run = Play({"--device", c.device, "--frames", "1"});
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_NE(std::find(run.log.begin(), run.log.end(), c.line), run.log.end()) << c.device;
    }
}

TEST_F(PlayerTest, TheLaunchLoadsTheFirstSceneOfTheBuildSettings)
{
    // Desk exists only in the first scene and Shelf only in the second, so a found Desk and an
    // unknown Shelf together prove which scene was loaded. The indentation inside the raw string
    // is part of Run.json: forty spaces put the second action's brace in column 41, the place the
    // error names. Reindenting that line changes the expected text.
    Write({{"BuildSettings.json", R"({"scenes": ["Scenes/Start", "Scenes/Other"]})"},
           {"Scenes/Start.json", R"({"kind": "scene", "entities": [{"name": "Desk", "components": [{"type": "ScenarioProbe"}]}]})"},
           {"Scenes/Other.json", R"({"kind": "scene", "entities": [{"name": "Shelf", "components": [{"type": "ScenarioProbe"}]}]})"},
           {"Run.json", R"({"actions": [{"do": "invoke", "entity": "Desk", "method": "Ping", "scene": "Start"},
                                        {"do": "invoke", "entity": "Shelf", "method": "Ping"}]})"}});
    const Run run = Play({"--content", folder.string(), "--scenario", (folder / "Run.json").string()});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(Relevant(run), (std::vector<std::string>{
                           "Info: [Probe] Ping on Desk at frame 0, time 0",
                           "Error: " + (folder / "Run.json").string() + ":2:41: no entity 'Shelf' in the loaded scenes",
                       }));
}

TEST_F(PlayerTest, BadContentIsReportedAndTheRunGoesOn)
{
    // Column 73 of Start.json is the opening quote of "Nope", so the error points at the type's
    // value and not at the component or the entity around it. Any edit to the text before it moves
    // the column.
    Write({{"BuildSettings.json", R"({"scenes": ["Scenes/Start"]})"},
           {"Scenes/Start.json", R"({"kind": "scene", "entities": [{"name": "Desk", "components": [{"type": "Nope"}]}]})"}});
    const Run run = Play({"--content", folder.string(), "--frames", "3"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(Relevant(run), std::vector<std::string>{"Error: Scenes/Start.json:1:73: unknown component type 'Nope'"});
}

TEST_F(PlayerTest, AContentFolderWithoutBuildSettingsLaunchesAnEmptyScene)
{
    // The fixture's folder is passed without a BuildSettings.json in it. That costs one error line
    // and not the run: the status stays 0.
    const Run run = Play({"--content", folder.string(), "--frames", "2"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(Relevant(run), std::vector<std::string>{
                           "Error: The content folder has no BuildSettings.json; the launch starts with an empty scene"});
}

} // namespace
} // namespace loto::test
