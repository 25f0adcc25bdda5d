/*
 * Plays small scenario files against one fixed scene and checks what each action does and how each
 * mistake is reported. A fault in the file itself, such as an unknown verb or a badly formed
 * value, ends the player with status 2 and one line on the error stream. An action that is well
 * formed but cannot be carried out, such as one naming an unknown entity, logs an error and the
 * next action follows. The probe components in the scene make the effects visible, as their log
 * lines carry the entity, the frame and the game time. Both kinds of error carry the file, line
 * and column, so the layout of the JSON texts is part of the expectations.
 */
#include "PlayerFixture.h"

namespace loto::test {
namespace {

// Each entity is there for a case below. Panel's onClick calls Say on its own probe, so raising
// the event leaves a log line. Panel stands away from the origin so that world and local positions
// of its child Button differ. Two roots share the name Rack and only the second has a Switch, so a
// path lookup that gives up at the first match fails; that Switch is also inactive and must still
// be found.
const char* const TrainingScene = R"({"kind": "scene", "entities": [
  {"name": "Panel", "position": [10, 0, 0],
   "components": [{"id": "probe", "type": "ScenarioProbe",
                   "fields": {"onClick": [{"target": "#probe", "method": "Say", "argument": "clicked"}]}}],
   "children": [{"name": "Button", "components": [{"type": "ScenarioProbe"}]}]},
  {"name": "Rack"},
  {"name": "Rack", "children": [{"name": "Switch", "active": false, "components": [{"type": "ScenarioProbe"}]}]}
]})";

class ScenarioTest : public PlayerFixture {
protected:
    // GoogleTest builds a new fixture object for each test, so the scene is in place before each
    // test body, which may then add files of its own.
    ScenarioTest()
    {
        Write({{"BuildSettings.json", R"({"scenes": ["Scenes/Training"]})"}, {"Scenes/Training.json", TrainingScene}});
    }
};

TEST_F(ScenarioTest, AWaitRunsFramesUntilThatMuchGameTimeHasPassed)
{
    // The times in the log show frames of 0.25 s. A wait runs whole frames until its time is
    // reached: 0.5 s takes two frames, 0 s takes none, and 0.6 s takes three, since two give only
    // 0.5 s. The last Ping therefore comes at frame 5 and 0.5 + 0.75 = 1.25 s.
    const Run run = PlayActions(R"({"do": "invoke", "entity": "Panel", "method": "Ping"},
{"do": "wait", "seconds": 0.5},
{"do": "invoke", "entity": "Panel", "method": "Ping"},
{"do": "wait", "seconds": 0},
{"do": "invoke", "entity": "Panel", "method": "Ping"},
{"do": "wait", "seconds": 0.6},
{"do": "invoke", "entity": "Panel", "method": "Ping"})");
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(Relevant(run), (std::vector<std::string>{
                           "Info: [Probe] Ping on Panel at frame 0, time 0",
                           "Info: [Probe] Ping on Panel at frame 2, time 0.5",
                           "Info: [Probe] Ping on Panel at frame 2, time 0.5",
                           "Info: [Probe] Ping on Panel at frame 5, time 1.25",
                       }));
}

TEST_F(ScenarioTest, InvokeRaisesAnAuthoredEventOrCallsAMethodWithItsArgument)
{
    // The event action passes no argument; "clicked" comes from the scene's onClick entry. The
    // first four actions all land in frame 0, because only the wait lets a frame run. The flag is
    // given as JSON true and logged as True.
    const Run run = PlayActions(R"({"do": "invoke", "entity": "Panel", "event": "onClick"},
{"do": "invoke", "entity": "Panel/Button", "method": "Say", "argument": "lockout"},
{"do": "invoke", "entity": "Panel/Button", "method": "Flag", "argument": true},
{"do": "invoke", "entity": "Panel/Button", "method": "Level", "argument": 0.75},
{"do": "wait", "seconds": 0.25},
{"do": "invoke", "entity": "Panel/Button", "method": "Ping"})");
    EXPECT_EQ(Relevant(run), (std::vector<std::string>{
                           "Info: [Probe] Say clicked on Panel at frame 0, time 0",
                           "Info: [Probe] Say lockout on Button at frame 0, time 0",
                           "Info: [Probe] Flag True on Button at frame 0, time 0",
                           "Info: [Probe] Level 0.75 on Button at frame 0, time 0",
                           "Info: [Probe] Ping on Button at frame 1, time 0.25",
                       }));
}

TEST_F(ScenarioTest, MoveSetsTheWorldPositionAndRotation)
{
    // Button is a child of Panel, which starts at x = 10. Moving Button to world x = 1 leaves it 9
    // to the left of its parent, so moving Panel to the origin carries it to -9. A half turn about
    // y is the quaternion (0, sin 90°, 0, cos 90°); the tiny last number is what the cosine gives
    // in single precision, where 90° in radians is rounded.
    const Run run = PlayActions(R"({"do": "move", "entity": "Panel/Button", "position": [1, 2, 3], "rotation": [0, 180, 0]},
{"do": "invoke", "entity": "Panel/Button", "method": "Report"},
{"do": "move", "entity": "Panel", "position": [0, 0, 0]},
{"do": "invoke", "entity": "Panel/Button", "method": "Report"})");
    EXPECT_EQ(Relevant(run), (std::vector<std::string>{
                           "Info: [Probe] Report (1, 2, 3) (0, 1, 0, -4.371139e-08) on Button at frame 0, time 0",
                           "Info: [Probe] Report (-9, 2, 3) (0, 1, 0, -4.371139e-08) on Button at frame 0, time 0",
                       }));
}

TEST_F(ScenarioTest, QuitEndsTheRunBeforeTheNextAction)
{
    // The Ping after the quit would leave a probe line if it ran, so the empty result shows that
    // nothing after the quit is carried out. Ending this way still counts as success.
    const Run run = PlayActions(R"({"do": "wait", "seconds": 0.25},
{"do": "quit"},
{"do": "invoke", "entity": "Panel", "method": "Ping"})");
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(Relevant(run).empty());
}

TEST_F(ScenarioTest, EntityPathsFollowChildrenThroughSameNamedSiblingsAndScenes)
{
    // A path starts at a root of a scene, so "Button" alone is not found although Panel has such a
    // child. The optional scene narrows the search, and its name then stands before the path in
    // the error.
    const Run run = PlayActions(R"({"do": "invoke", "entity": "Rack/Switch", "method": "Ping"},
{"do": "invoke", "entity": "Rack/Switch", "method": "Ping", "scene": "Training"},
{"do": "invoke", "entity": "Rack/Switch", "method": "Ping", "scene": "Menu"},
{"do": "invoke", "entity": "Button", "method": "Ping"},
{"do": "invoke", "entity": "Panel/Button/Knob", "method": "Ping"})");
    const std::string file = ScenarioFile();
    EXPECT_EQ(Relevant(run), (std::vector<std::string>{
                           "Info: [Probe] Ping on Switch at frame 0, time 0",
                           "Info: [Probe] Ping on Switch at frame 0, time 0",
                           "Error: " + file + ":4:1: no entity 'Menu: Rack/Switch' in the loaded scenes",
                           "Error: " + file + ":5:1: no entity 'Button' in the loaded scenes",
                           "Error: " + file + ":6:1: no entity 'Panel/Button/Knob' in the loaded scenes",
                       }));
}

TEST_F(ScenarioTest, AnActionThatCannotBeDoneLogsOneErrorAndTheScenarioGoesOn)
{
    // The mistakes are an argument of the wrong kind, an argument where none is taken, and names
    // that do not exist. Only close misspellings get a suggestion: 'Pnig' leads to 'Ping', while
    // 'Explode' and 'onHover' resemble nothing in the scene and are reported plainly. The closing
    // Ping succeeds at frame 0, so a failed action neither stops the scenario nor uses up a frame.
    const Run run = PlayActions(R"({"do": "invoke", "entity": "Panel", "method": "Say", "argument": 3},
{"do": "invoke", "entity": "Panel", "method": "Ping", "argument": "now"},
{"do": "invoke", "entity": "Panel", "method": "Explode"},
{"do": "invoke", "entity": "Panel", "event": "onHover"},
{"do": "move", "entity": "Nowhere", "position": [0, 0, 0]},
{"do": "invoke", "entity": "Panel", "method": "Pnig"},
{"do": "invoke", "entity": "Panel", "event": "onClik"},
{"do": "invoke", "entity": "Panel", "method": "Ping"})");
    const std::string file = ScenarioFile();
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(Relevant(run), (std::vector<std::string>{
                           "Error: " + file + ":2:1: ScenarioProbe.Say takes a text, the action gives a number",
                           "Error: " + file + ":3:1: ScenarioProbe.Ping takes no argument, the action gives a text",
                           "Error: " + file + ":4:1: no component of 'Panel' has a method 'Explode'",
                           "Error: " + file + ":5:1: no component of 'Panel' has an event 'onHover' without arguments",
                           "Error: " + file + ":6:1: no entity 'Nowhere' in the loaded scenes",
                           "Error: " + file + ":7:1: no component of 'Panel' has a method 'Pnig'; did you mean 'Ping'?",
                           "Error: " + file + ":8:1: no component of 'Panel' has an event 'onClik' without arguments; "
                           "did you mean 'onClick'?",
                           "Info: [Probe] Ping on Panel at frame 0, time 0",
                       }));
}

TEST_F(ScenarioTest, AMisspeltVerbOrActionFieldSuggestsTheNearestValidName)
{
    struct Case {
        std::string text;
        // The line is checked at both ends only. The list of valid names in the middle can grow
        // with new verbs or fields without touching these cases.
        std::string start; // the line after "<file>:" starts so
        std::string end;   // and ends so
    };
    // Column 46 in the second case is the value after the unknown field, not the field's name, so
    // the value's place is what gets reported. 'jump' is close to no verb, and its line must end
    // with the bracket that closes the list, which rules out a suggestion.
    const Case cases[] = {
        {"{\"actions\": [\n{\"do\": \"tuoch\"}]}", "2:8: unknown verb 'tuoch' (expected one of: wait,",
         "); did you mean 'touch'?\n"},
        {"{\"actions\": [\n{\"do\": \"click\", \"entity\": \"Panel\", \"enitty\": \"Panel\"}]}",
         "2:46: unknown action field 'enitty'", "; did you mean 'entity'?\n"},
        {"{\"actions\": [\n{\"do\": \"jump\"}]}", "2:8: unknown verb 'jump'", ")\n"},
    };
    for (const Case& c : cases) {
        Write({{"Scenario.json", c.text}});
        const Run run = Play({"--content", folder.string(), "--scenario", ScenarioFile()});
        EXPECT_EQ(run.exitCode, 2) << c.text;
        // The player prints the path as it was given on the command line, so ScenarioFile() serves
        // both as the argument and as the expected start.
        EXPECT_TRUE(run.errors.starts_with(ScenarioFile() + ":" + c.start)) << run.errors;
        EXPECT_TRUE(run.errors.ends_with(c.end)) << run.errors;
    }
}

TEST_F(ScenarioTest, APerformOfAMisspeltMapOrActionSuggestsTheNearestName)
{
    // Only one map with one action exists, so each suggestion has a single candidate. The first
    // action misspells the map and is offered the map, the second has the map right and is offered
    // the action, and the third is close to neither and gets no suggestion.
    Write({{"Input/XRActions.json", R"({"kind": "asset", "type": "InputActionAsset", "fields": {"maps": [
               {"name": "XRActions Tolvex", "actions": [{"name": "Teleport"}]}]}})"}});
    const Run run = PlayActions(R"({"do": "perform", "map": "XRActions Tolvx", "action": "Teleport"},
{"do": "perform", "map": "XRActions Tolvex", "action": "Teleprot"},
{"do": "perform", "map": "Menu", "action": "Open"})");
    const std::string file = ScenarioFile();
    const std::string none = "no input-action asset under 'Input' has the action ";
    EXPECT_EQ(Relevant(run), (std::vector<std::string>{
                           "Error: " + file + ":2:1: " + none + "'Teleport' in a map 'XRActions Tolvx'; did you mean the "
                           "map 'XRActions Tolvex'?",
                           "Error: " + file + ":3:1: " + none + "'Teleprot' in a map 'XRActions Tolvex'; did you mean "
                           "'Teleport'?",
                           "Error: " + file + ":4:1: " + none + "'Open' in a map 'Menu'",
                       }));
}

TEST_F(ScenarioTest, AFaultInTheScenarioFileStopsThePlayerWithItsPlace)
{
    struct Case {
        std::string text;
        std::string error; // the start of the line after "<file>:"
    };
    // The column follows one rule. A field that is absent is reported at the action's opening
    // brace, 2:1, as there is nothing else to point at. A field with a wrong value is reported at
    // that value, as in 2:27 for the seconds. Inside a vector the place can be finer: two numbers
    // instead of three give the bracket at 2:47, while 1e40, too large for a single-precision
    // number, gives the number itself at 2:48. For the trailing comma only the place is fixed and
    // the wording is left open.
    const Case cases[] = {
        {"{\"actions\": [\n{\"do\": \"jump\"}]}", "2:8: unknown verb 'jump' (expected one of: wait, quit, invoke, move"},
        {"{\"actions\": [\n{\"seconds\": 1}]}", "2:1: expected the action's verb as \"do\": \"<verb>\""},
        {"{\"actions\": [\n{\"do\": \"wait\"}]}", "2:1: expected \"seconds\" as a number"},
        {"{\"actions\": [\n{\"do\": \"wait\", \"seconds\": \"1\"}]}", "2:27: expected \"seconds\" as a number, found text"},
        {"{\"actions\": [\n{\"do\": \"wait\", \"seconds\": -1}]}", "2:27: expected seconds of zero or more"},
        {"{\"actions\": [\n{\"do\": \"wait\", \"seconds\": 1, \"for\": 2}]}", "2:37: unknown action field 'for'"},
        {"{\"actions\": [\n{\"do\": \"invoke\", \"method\": \"Ping\"}]}", "2:1: expected \"entity\" as text"},
        {"{\"actions\": [\n{\"do\": \"invoke\", \"entity\": \"Panel\"}]}", "2:1: expected either \"event\" or \"method\""},
        {"{\"actions\": [\n{\"do\": \"invoke\", \"entity\": \"Panel//Button\", \"method\": \"Ping\"}]}",
         "2:28: expected an entity path \"Root/Child\" without empty names, found \"Panel//Button\""},
        {"{\"actions\": [\n{\"do\": \"invoke\", \"entity\": \"Panel\", \"event\": \"onClick\", \"argument\": 1}]}",
         "2:69: an event is raised without an argument"},
        {"{\"actions\": [\n{\"do\": \"invoke\", \"entity\": \"Panel\", \"method\": \"Say\", \"argument\": [1]}]}",
         "2:66: expected a text, boolean or number argument, found array"},
        {"{\"actions\": [\n{\"do\": \"move\", \"entity\": \"Panel\"}]}", "2:1: expected \"position\" or \"rotation\" (or both)"},
        {"{\"actions\": [\n{\"do\": \"move\", \"entity\": \"Panel\", \"position\": [1, 2]}]}",
         "2:47: expected a vector [x, y, z]"},
        {"{\"actions\": [\n{\"do\": \"move\", \"entity\": \"Panel\", \"position\": [1e40, 2, 3]}]}",
         "2:48: value 1e+40 is out of range for this number field"},
        {"{\"actions\": {}}", "1:13: expected \"actions\" as an array"},
        {"{\"steps\": []}", "1:11: unknown scenario key 'steps' (expected: actions)"},
        {"{\"actions\": [\n{\"do\": \"wait\",}]}", "2:15: "},
    };
    for (const Case& c : cases) {
        Write({{"Scenario.json", c.text}});
        const Run run = Play({"--content", folder.string(), "--scenario", ScenarioFile()});
        EXPECT_EQ(run.exitCode, 2) << c.text;
        EXPECT_TRUE(run.errors.starts_with(ScenarioFile() + ":" + c.error)) << run.errors;
        // The first line break must also be the last character, so exactly one line is printed
        // even where a text could give rise to several complaints.
        EXPECT_TRUE(run.errors.ends_with("\n") && run.errors.find('\n') == run.errors.size() - 1) << run.errors;
        // Nothing is logged, not even by the launch, so the scenario file is read and checked
        // before the content starts.
        EXPECT_TRUE(run.log.empty());
    }
}

TEST_F(ScenarioTest, AScenarioPlayedTwiceGivesTheSameLog)
{
    // Mixes the sources of log lines: an event, a wait, a move to values that binary fractions
    // cannot hold exactly, and a failing action.
    const std::string actions = R"({"do": "invoke", "entity": "Panel", "event": "onClick"},
{"do": "wait", "seconds": 1},
{"do": "move", "entity": "Panel", "position": [0.1, 0.2, 0.3]},
{"do": "invoke", "entity": "Panel", "method": "Report"},
{"do": "invoke", "entity": "Missing", "method": "Report"})";
    const Run first = PlayActions(actions);
    const Run second = PlayActions(actions);
    // Without this check two empty logs would pass as equal. The three lines are the event's Say,
    // the Report and the error for 'Missing'.
    EXPECT_EQ(Relevant(first).size(), 3u);
    EXPECT_EQ(first.log, second.log);
}

} // namespace
} // namespace loto::test
