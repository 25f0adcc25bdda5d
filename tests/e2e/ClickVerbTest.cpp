/*
 * Plays scenarios with the "click" action against a small menu scene and compares the resulting
 * log lines. Buttons in the scene call Ping on one shared probe, so a press shows up as a probe
 * line and a refused click as an error with its place in the scenario file. The fixture writes the
 * scene and build settings before each test, and PlayActions then writes the scenario and runs the
 * player.
 */
#include "PlayerFixture.h"

namespace loto::test {
namespace {

// Locked and Hidden are wired to the probe just like Ping. If a click wrongly got through, an
// extra probe line would appear and break the exact comparison. Label has no component at all.
const char* const ClickScene = R"({"kind": "scene", "entities": [
  {"name": "Desk", "components": [{"type": "ScenarioProbe", "id": "probe"}]},
  {"name": "Canvas", "components": [{"type": "CanvasGroup", "id": "group"}], "children": [
    {"name": "Ping", "components": [{"type": "Button", "fields": {"onClick": [{"target": "#probe", "method": "Ping"}]}}]},
    {"name": "Locked", "components": [{"type": "Button", "fields": {"interactable": false,
      "onClick": [{"target": "#probe", "method": "Ping"}]}}]},
    {"name": "Hidden", "active": false, "components": [{"type": "Button",
      "fields": {"onClick": [{"target": "#probe", "method": "Ping"}]}}]},
    {"name": "Label"}
  ]}
]})";

class ClickVerbTest : public PlayerFixture {
protected:
    ClickVerbTest() { Write({{"BuildSettings.json", R"({"scenes": ["Scenes/Menu"]})"}, {"Scenes/Menu.json", ClickScene}}); }

    [[nodiscard]] std::string Place(int line, int column) const
    {
        return ScenarioFile() + ":" + std::to_string(line) + ":" + std::to_string(column) + ": ";
    }
};

// Both presses are logged at frame 0, which shows that the event is raised during the action
// itself and that two clicks in a row are not merged.
TEST_F(ClickVerbTest, AClickRaisesTheButtonsOnClickWithoutWaitingForAFrame)
{
    const Run run = PlayActions(R"({"do": "click", "entity": "Canvas/Ping"},
{"do": "click", "entity": "Canvas/Ping"})");
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(Relevant(run), (std::vector<std::string>{"Info: [Probe] Ping on Desk at frame 0, time 0",
                                                       "Info: [Probe] Ping on Desk at frame 0, time 0"}));
}

TEST_F(ClickVerbTest, AButtonThatCannotBePressedOrAnEntityWithoutOneGivesOneErrorAndRaisesNothing)
{
    const Run run = PlayActions(R"({"do": "click", "entity": "Canvas/Locked"},
{"do": "click", "entity": "Canvas/Hidden"},
{"do": "click", "entity": "Canvas/Label"},
{"do": "click", "entity": "Canvas/Nothing"})");
    // A refused click is logged but does not fail the run, so the exit code stays 0 and the later
    // actions are still tried.
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(Relevant(run), (std::vector<std::string>{
                                 "Error: " + Place(2, 1) + "the button 'Canvas/Locked' cannot be pressed now",
                                 "Error: " + Place(3, 1) + "the button 'Canvas/Hidden' cannot be pressed now",
                                 "Error: " + Place(4, 1) + "the entity 'Canvas/Label' has no Button",
                                 "Error: " + Place(5, 1) + "no entity 'Canvas/Nothing' in the loaded scenes",
                             }));
}

TEST_F(ClickVerbTest, ACanvasGroupThatIsNotInteractableStopsTheClick)
{
    // Only the group on the parent is switched off; the button keeps its own interactable state.
    // The refusal therefore has to come from looking at the button's ancestors.
    std::string scene = ClickScene;
    const std::string group = R"({"type": "CanvasGroup", "id": "group"})";
    scene.replace(scene.find(group), group.size(),
                  R"({"type": "CanvasGroup", "id": "group", "fields": {"interactable": false}})");
    // This overwrites the scene alone. The build settings written by the constructor still name it
    // as the launch scene.
    Write({{"Scenes/Menu.json", scene}});

    const Run run = PlayActions(R"({"do": "click", "entity": "Canvas/Ping"})");
    EXPECT_EQ(Relevant(run),
              (std::vector<std::string>{"Error: " + Place(2, 1) + "the button 'Canvas/Ping' cannot be pressed now"}));
}

} // namespace
} // namespace loto::test
