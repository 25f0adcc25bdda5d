/*
 * Plays the scenarios of the bundled content through the in-process player and checks the log each
 * run leaves. One table drives the parameterized test, which wants exit code 0, no error lines and
 * the key lines in order. Two further tests replay a scenario to check what an ordered search
 * would let pass: what comes last, and how often something happened. The final test compares the
 * table with the scenario folder, so the two have to change together.
 */
#include "PlayerFixture.h"

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace loto::test {
namespace {

/// A scenario of the bundled content and the lines its run must show, in this order.
struct ScenarioCase {
    // File name without ".json" and also the suffix of the generated test's name, so it must be
    // unique and made of letters and digits.
    const char* name;
    // Whole log entries, level prefix included; a part of an entry does not match.
    std::vector<std::string> keyLines;
};

const ScenarioCase Cases[] = {
    {"Default",
     {"Info: [MissionHub] Mission started: Preparation and Notification",
      "Info: Button Toggled! Light is now: ON",
      "Info: [MissionHub] Step 'SHUT_STOP' completed for mission: Equipment Shutdown",
      "Info: [MissionHub] Step 'ISO_BREAKER' completed for mission: Energy Isolation",
      "Info: [TriggerSwitchToggle] MainBreaker toggled to: OFF",
      "Info: [MissionHub] All missions completed!"}},
    {"Missions",
     {"Info: [MissionHub] Mission started: Preparation and Notification", // a touch before it left no trace
      "Info: [MissionHub] Enabled 21 mission objects",
      "Info: [MissionStepTrigger] Triggering step 'PREP_NOTIFY' for mission 'LOTO_ELEC_01'",
      "Info: [MissionHub] Step 'PREP_NOTIFY' completed for mission: Preparation and Notification",
      "Warning: [MissionHub] Step 'PREP_PPE' is not the current step. Expected: 'PREP_IDENTIFY'",
      "Info: [MissionHub] Step 'PREP_PPE' completed for mission: Preparation and Notification",
      "Info: [MissionHub] All missions completed!"}},
    {"Teleport",
     {"Info: Teleport button pressed!", "Info: Current target: ", "Info: Teleported to (-1, 0, 1.2)",
      "Info: Teleported to (-1, 0, 2.4)", "Info: Current target: ", "Info: Teleported to (0, 0, 0.6)"}},
    {"Menu",
     {"Info: Loaded: MainMenu", "Info: Unloaded: Training", "Info: Credits button clicked!", "Info: Loaded: Training",
      "Info: Unloaded: MainMenu", "Info: Loaded: MainMenu", "Info: Unloaded: Training",
      "Info: Scene group loaded"}},
    {"SwitchCooldown",
     {"Info: [MissionHub] Mission started: Preparation and Notification",
      "Info: [TriggerSwitchToggle] MainBreaker toggled to: OFF", "Info: [TriggerSwitchToggle] MainBreaker toggled to: ON"}},
};

// PlayerFixture already derives from ::testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class BundledScenariosTest : public PlayerFixture, public ::testing::WithParamInterface<ScenarioCase> {};
using BundledScenarioRunTest = PlayerFixture;

TEST_P(BundledScenariosTest, TheScenarioRunsCleanlyAndShowsItsKeyLinesInOrder)
{
    const Run run = Play({"--scenario", BundledScenario(GetParam().name)});
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    // Warnings are let through: the Missions case even expects one, for a step taken out of turn.
    for (const std::string& line : run.log) EXPECT_FALSE(line.starts_with("Error:")) << line;
    auto from = run.log.begin();
    for (const std::string& key : GetParam().keyLines) {
        // The search resumes where the last match ended, so other entries may lie between key
        // lines.
        from = std::find(from, run.log.end(), key);
        ASSERT_NE(from, run.log.end()) << "no '" << key << "' after the key line before it";
        // Steps past the match so that a repeated key, such as the second "Info: Loaded: MainMenu"
        // of Menu, needs an entry of its own.
        ++from;
    }
}

TEST_F(BundledScenarioRunTest, TheMenusExitButtonEndsTheRunRightAfterTheMenuHasLoaded)
{
    const Run run = Play({"--scenario", BundledScenario("Menu")});
    // Must stop the test here, because back() on an empty vector is undefined.
    ASSERT_FALSE(run.log.empty());
    EXPECT_EQ(run.log.back(), "Info: Scene group loaded") << "nothing runs after the exit";
}

TEST_F(BundledScenarioRunTest, TheBreakerIgnoresATouchOneFrameShortOfItsCooldownAndTakesOneAtItsExactEnd)
{
    const Run run = Play({"--scenario", BundledScenario("SwitchCooldown")});
    std::vector<std::string> toggles;
    for (const std::string& line : run.log)
        if (line.starts_with("Info: [TriggerSwitchToggle]")) toggles.push_back(line);
    // Compares the full list, so an extra toggle fails: OFF, ON, OFF would still satisfy the key
    // lines of the SwitchCooldown case, but not this.
    EXPECT_EQ(toggles, (std::vector<std::string>{"Info: [TriggerSwitchToggle] MainBreaker toggled to: OFF",
                                                 "Info: [TriggerSwitchToggle] MainBreaker toggled to: ON"}))
        << "the left controller's touch 26 frames on is ignored, the right one's 27 frames on is taken";
}

INSTANTIATE_TEST_SUITE_P(Bundled, BundledScenariosTest, ::testing::ValuesIn(Cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(BundledScenariosListTest, EveryScenarioOfTheBundledContentIsRunBySuite)
{
    std::set<std::string> onDisk;
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(LOTO_BUNDLED_CONTENT_DIR) / "Scenarios"))
        if (entry.path().extension() == ".json") onDisk.insert(entry.path().stem().string());
    std::set<std::string> tested;
    for (const ScenarioCase& c : Cases) tested.insert(c.name);
    // Equality catches both directions: a new file without a case, and a case whose file is gone.
    EXPECT_EQ(onDisk, tested);
}

} // namespace
} // namespace loto::test
