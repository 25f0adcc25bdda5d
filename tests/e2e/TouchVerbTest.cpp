/*
 * Checks the touch action, which puts one entity's collider onto another entity and lets a frame
 * run so that the contact takes effect. Small scenarios on a scene written here cover a working
 * touch, touches that cannot be done and faults in the scenario file. The last test plays the
 * bundled Missions scenario and follows the mission hub's log from the first mission to the last.
 * As in the other scenario tests, an impossible action is logged and passed over, while a
 * malformed one ends the player with status 2.
 */
#include "PlayerFixture.h"

#include <algorithm>

namespace loto::test {
namespace {

// Hand starts seven units from Switch along x, far beyond its radius of 0.05 and the box's half
// width of 0.2, so no contact exists until a touch moves it. Plain has a probe but no collider,
// for the refused touch. The scene has no mission hub, so a triggered step ends in a warning that
// the test below expects.
const char* const TouchScene = R"({"kind": "scene", "entities": [
  {"name": "Hand", "tag": "Hand", "position": [-5, 0, 0],
   "components": [{"type": "SphereCollider", "fields": {"isTrigger": true, "radius": 0.05}}, {"type": "ScenarioProbe"}]},
  {"name": "Plain", "components": [{"type": "ScenarioProbe"}]},
  {"name": "Switch", "position": [2, 1, 3],
   "components": [{"type": "BoxCollider", "fields": {"isTrigger": true, "size": [0.4, 0.4, 0.4]}},
                  {"type": "XRSimpleInteractable"},
                  {"type": "MissionStepTrigger",
                   "fields": {"missionCode": "LOTO_ELEC_01", "stepCode": "ISO_BREAKER", "hideObjectAfterTrigger": false}}]}
]})";

class TouchVerbTest : public PlayerFixture {
protected:
    TouchVerbTest() { Write({{"BuildSettings.json", R"({"scenes": ["Scenes/Training"]})"}, {"Scenes/Training.json", TouchScene}}); }

    /// The probe's lines, the file errors and the missions' lines.
    static std::vector<std::string> Touched(const Run& run)
    {
        std::vector<std::string> lines;
        // "[Mission" is matched without its closing bracket so that both [MissionHub] and
        // [MissionStepTrigger] lines are kept. ".json" catches the errors that begin with the
        // place in a file.
        for (const std::string& line : run.log)
            if (line.find("[Probe]") != std::string::npos || line.find(".json") != std::string::npos ||
                line.find("[Mission") != std::string::npos)
                lines.push_back(line);
        return lines;
    }
};

TEST_F(TouchVerbTest, ATouchPutsTheColliderOnTheEntityAndTheContactFollowsInTheNextFrame)
{
    // The Report shows Hand exactly at Switch's position and already at frame 1, so the touch
    // itself ran the frame in which the step was triggered. The second touch finds the hand in
    // place and adds no line, which the exact comparison would show.
    const Run run = PlayActions(R"({"do": "touch", "collider": "Hand", "entity": "Switch"},
{"do": "invoke", "entity": "Hand", "method": "Report"},
{"do": "touch", "collider": "Hand", "entity": "Switch"})");
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(Touched(run),
              (std::vector<std::string>{
                  "Info: [MissionStepTrigger] Triggering step 'ISO_BREAKER' for mission 'LOTO_ELEC_01'",
                  "Warning: [MissionHub] Instance not found. Cannot process step completion.",
                  "Info: [Probe] Report (2, 1, 3) (0, 0, 0, 1) on Hand at frame 1, time 0.25",
              }));
}

TEST_F(TouchVerbTest, ATouchThatCannotBeDoneLogsOneErrorAndRunsNoFrame)
{
    // Either side of the touch can fail: a collider entity without a collider, an unknown target,
    // an unknown collider entity. The Ping at frame 0 proves that none of the three ran a frame,
    // unlike a touch that succeeds.
    const Run run = PlayActions(R"({"do": "touch", "collider": "Plain", "entity": "Switch"},
{"do": "touch", "collider": "Hand", "entity": "Nowhere"},
{"do": "touch", "collider": "Nobody", "entity": "Switch"},
{"do": "invoke", "entity": "Plain", "method": "Ping"})");
    const std::string file = ScenarioFile();
    EXPECT_EQ(Touched(run), (std::vector<std::string>{
                                "Error: " + file + ":2:1: 'Plain' has no collider to touch with",
                                "Error: " + file + ":3:1: no entity 'Nowhere' in the loaded scenes",
                                "Error: " + file + ":4:1: no entity 'Nobody' in the loaded scenes",
                                "Info: [Probe] Ping on Plain at frame 0, time 0",
                            }));
}

TEST_F(TouchVerbTest, ATouchWithoutAColliderPathOrWithABadOneIsAFaultOfTheScenarioFile)
{
    struct Case {
        std::string text;
        std::string error;
    };
    // These texts are refused when the file is read, before names are looked up in the scene. The
    // path of the collider follows the same rule as that of the entity: "Hand//Tip" has an empty
    // name in it and is reported at its value, column 29.
    const Case cases[] = {
        {"{\"actions\": [\n{\"do\": \"touch\", \"entity\": \"Switch\"}]}", "2:1: expected \"collider\" as text"},
        {"{\"actions\": [\n{\"do\": \"touch\", \"collider\": \"Hand//Tip\", \"entity\": \"Switch\"}]}",
         "2:29: expected an entity path \"Root/Child\" without empty names, found \"Hand//Tip\""},
        {"{\"actions\": [\n{\"do\": \"touch\", \"collider\": \"Hand\"}]}", "2:1: expected \"entity\" as text"},
    };
    for (const Case& c : cases) {
        Write({{"Scenario.json", c.text}});
        const Run run = Play({"--content", folder.string(), "--scenario", ScenarioFile()});
        EXPECT_EQ(run.exitCode, 2) << c.text;
        EXPECT_TRUE(run.errors.starts_with(ScenarioFile() + ":" + c.error)) << run.errors;
    }
}

TEST_F(TouchVerbTest, TheBundledMissionsScenarioTouchesEveryStepAndFinishesTheTraining)
{
    const Run run = Play({"--scenario", BundledScenario("Missions")});
    EXPECT_EQ(run.exitCode, 0);
    std::vector<std::string> hub;
    std::vector<std::string> problems; // the missions' warnings and errors
    // A hub warning goes into both lists, so the rejected step counts as a hub line and as a
    // problem. The order of the log is kept, which the checks of the first and last hub line need.
    for (const std::string& line : run.log) {
        if (line.find("[MissionHub]") != std::string::npos) hub.push_back(line);
        if (line.find("[Mission") != std::string::npos && !line.starts_with("Info:")) problems.push_back(line);
    }
    const auto count = [&hub](std::string_view part) {
        return std::count_if(hub.begin(), hub.end(), [part](const std::string& l) { return l.find(part) != std::string::npos; });
    };
    // Seven missions start and finish, but only six advances follow, since the last mission has no
    // next one.
    EXPECT_EQ(count("Mission started: "), 7);
    EXPECT_EQ(count("completed for mission: "), 21);
    EXPECT_EQ(count("Mission completed: "), 7);
    EXPECT_EQ(count("Auto-advancing to next mission: "), 6);
    // The scenario touches one step too early: PREP_PPE while PREP_IDENTIFY is due. That must give
    // this one warning and no progress, and the exact comparison means that no other mission
    // warning or error may appear.
    EXPECT_EQ(problems, (std::vector<std::string>{
                            "Warning: [MissionHub] Step 'PREP_PPE' is not the current step. Expected: 'PREP_IDENTIFY'"}));
    // Calling front or back on an empty vector is undefined, so the test has to stop here when the
    // hub logged nothing.
    ASSERT_FALSE(hub.empty());
    EXPECT_EQ(hub.front(), "Info: [MissionHub] Mission started: Preparation and Notification");
    EXPECT_EQ(hub.back(), "Info: [MissionHub] All missions completed!");
}

} // namespace
} // namespace loto::test
