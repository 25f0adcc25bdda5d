/*
 * Plays a scenario in the player and checks, from its log, which ray interactor the "aim" action
 * moves when none is named, and what it reports for one that no teleport controller reads.
 */
#include "PlayerFixture.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace loto::test {
namespace {

using AimVerbTest = PlayerFixture;

TEST_F(AimVerbTest, WithoutAnInteractorItAimsTheOneTheRigsTeleportControllerReadsAndAnotherOneSaysItMovesNothing)
{
    Write({{"Scenario.json", R"({"actions": [
  {"do": "wait", "seconds": 1.7},
  {"do": "click", "entity": "WelcomePanelBuilder/Canvas_Isolvane/Panel_Background/Button_Start"},
  {"do": "aim", "entity": "TeleportManager/WP_Preparation"},
  {"do": "perform", "map": "XRActions Tolvex", "action": "Teleport"},
  {"do": "aim", "interactor": "XR Origin/Left Controller", "entity": "TeleportManager/WP_Release"},
  {"do": "perform", "map": "XRActions Tolvex", "action": "Teleport"}
]})"}});
    const Run run = Play({"--scenario", ScenarioFile()});
    ASSERT_EQ(run.exitCode, 0) << run.errors;

    std::vector<std::string> seen;
    // Keeps only teleports and errors, so a second teleport would show up as an extra entry.
    for (const std::string& line : run.log)
        if (line.starts_with("Info: Teleported to") || line.starts_with("Error:")) seen.push_back(line);
    // The position 6:3 is the opening brace of the aim that names the Left Controller, on the
    // scenario's sixth line. The error does not end the run, whose exit code is still 0.
    EXPECT_EQ(seen, (std::vector<std::string>{
                        "Info: Teleported to (-1, 0, 1.2)",
                        "Error: " + ScenarioFile() +
                            ":6:3: the ray interactor on 'XR Origin/Left Controller' is read by no teleport "
                            "controller, so aiming it highlights and teleports nothing",
                    }));
}

} // namespace
} // namespace loto::test
