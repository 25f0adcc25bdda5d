/*
 * Plays the sample training with no arguments and compares its complete log, line by line, with a
 * stored reviewed log. On a difference it saves the new log in the fixture's folder and names the
 * first line that differs.
 */
#include "PlayerFixture.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace loto::test {
namespace {

// A file that cannot be opened gives an empty list, which the test reports as a missing reviewed
// log.
std::vector<std::string> ReadLines(const std::filesystem::path& file)
{
    std::vector<std::string> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

using TrainingRunTest = PlayerFixture;

TEST_F(TrainingRunTest, TheSampleTrainingRunsFromTheWelcomePanelToTheLastMissionAsTheReviewedLogSays)
{
    const Run run = Play({});
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(run.errors, "");

    const std::filesystem::path golden = std::filesystem::path(LOTO_E2E_GOLDEN_DIR) / "training.log";
    const std::vector<std::string> expected = ReadLines(golden);
    ASSERT_FALSE(expected.empty()) << "no reviewed log at " << golden;
    if (run.log == expected) return;

    const std::filesystem::path actual = folder / "training.log";
    std::ofstream out(actual);
    for (const std::string& line : run.log) out << line << '\n';
    // The comparison stops at the end of the shorter log, so either iterator may be at its end and
    // must be checked before it is read.
    const auto [left, right] = std::mismatch(run.log.begin(), run.log.end(), expected.begin(), expected.end());
    ADD_FAILURE() << "the training's log differs from the reviewed " << golden << " at line "
                  << (left - run.log.begin()) + 1 << ":\n  actual:   " << (left != run.log.end() ? *left : "(end)")
                  << "\n  reviewed: " << (right != expected.end() ? *right : "(end)") << "\nThe whole log is in " << actual
                  << "; review it and copy it over the reviewed one when the change is meant.";
}

} // namespace
} // namespace loto::test
