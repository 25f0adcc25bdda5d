/*
 * Plays whole trainings and compares what the player prints with expected lines. The bundled
 * training is held against golden files, once for the log and once for the "Seen at" lines that
 * --show adds. The press example is checked against lists in the code: its warnings, its mission
 * lines and its flash messages. The comparisons use the printed output, in which repeats are
 * folded, so a changed repeat count is a difference too.
 */
#include "PlayerFixture.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace loto::test {
namespace {

// A file that cannot be opened gives an empty list, the same as an empty file. ExpectReviewed
// relies on this to notice that there is nothing to compare with.
std::vector<std::string> ReadLines(const std::filesystem::path& file)
{
    std::vector<std::string> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// This prefix is the only thing that separates the lines added by --show from log lines in the
// printed output.
bool IsSeen(const std::string& line) { return line.starts_with("Seen at "); }

class TrainingRunTest : public PlayerFixture {
protected:
    /// Compares `lines` with the reviewed file of that name; on a difference writes them next to the test's
    /// scratch files and names the first differing line.
    void ExpectReviewed(const std::vector<std::string>& lines, const std::string& name) const
    {
        const std::filesystem::path golden = std::filesystem::path(LOTO_E2E_GOLDEN_DIR) / name;
        const std::vector<std::string> expected = ReadLines(golden);
        // An empty expectation never passes, not even against empty output. Otherwise a golden
        // file that was not found would hide a run that printed nothing.
        if (!expected.empty() && lines == expected) return;

        const std::filesystem::path actual = folder / name;
        std::ofstream out(actual);
        for (const std::string& line : lines) out << line << '\n';
        // Stops only this function, not the test that called it, but that is enough to keep the
        // comparison below from running without expected lines.
        ASSERT_FALSE(expected.empty()) << "no reviewed lines at " << golden << "; the actual ones are in " << actual;
        const auto [left, right] = std::mismatch(lines.begin(), lines.end(), expected.begin(), expected.end());
        ADD_FAILURE() << "the lines differ from the reviewed " << golden << " at line " << (left - lines.begin()) + 1
                      << ":\n  actual:   " << (left != lines.end() ? *left : "(end)")
                      << "\n  reviewed: " << (right != expected.end() ? *right : "(end)") << "\nThe whole output is in "
                      << actual << "; review it and copy it over the reviewed one when the change is meant.";
    }
};

TEST_F(TrainingRunTest, TheSampleTrainingRunsFromTheWelcomePanelToTheLastMissionAsTheReviewedLogSays)
{
    const Run run = Play({});
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(run.errors, "");
    ExpectReviewed(run.printed, "training.log");
}

TEST_F(TrainingRunTest, WithShowTheSampleTrainingAlsoPrintsWhatTheTraineeSeesAndTheLogStaysAsItIs)
{
    // Runs without --show in the same test to give the reference for the log lines, so the
    // comparison does not depend on the golden file.
    const Run plain = Play({});
    const Run shown = Play({"--show"});
    ASSERT_EQ(shown.exitCode, 0) << shown.errors;

    std::vector<std::string> logLines;
    std::vector<std::string> seenLines;
    // The conditional picks the list that receives the line, and each list keeps the printed
    // order.
    for (const std::string& line : shown.printed) (IsSeen(line) ? seenLines : logLines).push_back(line);
    // A shown line ends a run of folded repeats, so this equality also needs that no "Seen at"
    // line falls between two equal log lines. If the training changes so that one does, the shown
    // output splits a count that the plain one prints whole.
    EXPECT_EQ(logLines, plain.printed);
    ExpectReviewed(seenLines, "training-seen.log");
    for (const std::string& line : plain.printed) EXPECT_FALSE(IsSeen(line)) << line;
}

TEST_F(TrainingRunTest, ThePressExampleWrittenFromTheDocsRunsToItsLastMissionAndShowsEveryStep)
{
    const std::filesystem::path press = std::filesystem::path(LOTO_CONTENT_EXAMPLES_DIR) / "press";
    const Run run = Play({"--content", press.string(), "--show"});
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(run.errors, "");

    // The warnings every run of a training with its own codes has: the fade's end, and the Start button's
    // fixed start of "LOTO_ELEC_01".
    const std::vector<std::string> warnings{"Warning: [FadeRunner] Re-enabled 2 interactors, 2 line renderers, 2 mesh renderers",
                                            "Warning: [MissionHub] Mission not found: LOTO_ELEC_01"};
    std::vector<std::string> faults;
    std::copy_if(run.printed.begin(), run.printed.end(), std::back_inserter(faults),
                 [](const std::string& line) { return line.starts_with("Error:") || line.starts_with("Warning:"); });
    // Compares order and number as well. A warning that came twice in a row would be printed with
    // a repeat count and would no longer match its text.
    EXPECT_EQ(faults, warnings);
    EXPECT_NE(std::find(run.printed.begin(), run.printed.end(), "Info: [MissionHub] All missions completed!"),
              run.printed.end());

    // What the trainee sees: each step named in turn, each step's flash, the last flash gone at the end.
    std::vector<std::string> missionLines;
    std::vector<std::string> flashes;
    // Keeps only the part from the matched words on, which drops the "Seen at" beginning, so the
    // lists below do not depend on when a line was shown. One line may hold both parts and then
    // feeds both lists.
    for (const std::string& line : run.printed) {
        if (!IsSeen(line)) continue;
        if (const auto at = line.find("mission line \""); at != std::string::npos) missionLines.push_back(line.substr(at));
        if (const auto at = line.find("flash message "); at != std::string::npos) flashes.push_back(line.substr(at));
    }
    // Three missions of three steps each, in order. A step that was skipped, shown twice or shown
    // out of turn changes the list.
    EXPECT_EQ(missionLines, (std::vector<std::string>{
                                "mission line \"Stop the Press - Press the cycle stop button\"",
                                "mission line \"Stop the Press - Lower the ram onto its safety blocks\"",
                                "mission line \"Stop the Press - Open the front guard\"",
                                "mission line \"Isolate the Energy - Switch off the main disconnect\"",
                                "mission line \"Isolate the Energy - Close the hydraulic supply valve\"",
                                "mission line \"Isolate the Energy - Fit your lock and tag to the disconnect\"",
                                "mission line \"Verify Zero Energy - Open the accumulator bleed valve\"",
                                "mission line \"Verify Zero Energy - Read zero on the pressure gauge\"",
                                "mission line \"Verify Zero Energy - Press the cycle start button: nothing moves\"",
                            }));
    // Nine flashes, one for each step, and a single "hidden" at the end: a flash that is followed
    // by another is replaced without a hidden line between them.
    EXPECT_EQ(flashes, (std::vector<std::string>{
                           "flash message shown \"Cycle stopped\"", "flash message shown \"Ram on the blocks\"",
                           "flash message shown \"Guard open\"", "flash message shown \"Main disconnect off\"",
                           "flash message shown \"Supply closed\"", "flash message shown \"Lock and tag fitted\"",
                           "flash message shown \"Pressure released\"", "flash message shown \"Gauge reads zero\"",
                           "flash message shown \"No movement\"", "flash message hidden",
                       }));
}

} // namespace
} // namespace loto::test
