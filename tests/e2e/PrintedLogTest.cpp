/*
 * Checks how repeated log lines are folded, first on PrintedLog alone and then in a run of the
 * player. The table feeds entries into a string stream and compares the exact text. The run test
 * sets the unfolded log against the printed lines and checks that the counts add up, so folding
 * may shorten the output but not lose a line.
 */
#include "PlayerFixture.h"
#include "PrintedLog.h"

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

namespace loto::test {
namespace {

using platform::LogEntry;
using platform::LogLevel;

// Sets only the level and the message, the two parts that the expected lines are made of.
LogEntry Entry(LogLevel level, std::string message)
{
    LogEntry entry;
    entry.level = level;
    entry.message = std::move(message);
    return entry;
}

TEST(PrintedLogTest, IdenticalConsecutiveLinesAreFoldedIntoTheFirstWithTheirCount)
{
    struct Case {
        const char* name;
        std::vector<LogEntry> entries;
        // May be shorter than entries, even empty: the loop checks the index before it reads, and
        // an index past the end counts as "".
        std::vector<std::string> seenAfter; // a shown line after the entry of that index, "" for none
        std::string printed;
    };
    const LogEntry a = Entry(LogLevel::Error, "a");
    const LogEntry b = Entry(LogLevel::Info, "b");
    // Lines fold only when level and text are both equal and nothing stands between them. In the
    // last case "Seen 1" follows the second of three equal entries, so the run closes with a count
    // of 2 and the third entry starts a new run, printed without a count.
    const Case cases[] = {
        {"nothing", {}, {}, ""},
        {"one line", {a}, {}, "Error: a\n"},
        {"a run of three", {a, a, a}, {}, "Error: a (repeated 3 times)\n"},
        {"runs apart", {a, a, b, a}, {}, "Error: a (repeated 2 times)\nInfo: b\nError: a\n"},
        {"same text, other level", {a, Entry(LogLevel::Warning, "a")}, {}, "Error: a\nWarning: a\n"},
        {"a shown line ends a run", {a, a, a}, {"", "Seen 1", ""},
         "Error: a (repeated 2 times)\nSeen 1\nError: a\n"},
    };
    for (const Case& c : cases) {
        std::ostringstream out;
        {
            // Lives in its own block so that it is destroyed before the stream is read. The length
            // of a run is known only when the run ends, and for the last run nothing but the end
            // of this scope marks that.
            player::PrintedLog printed(out);
            for (std::size_t i = 0; i < c.entries.size(); ++i) {
                printed.Write(c.entries[i]);
                if (i < c.seenAfter.size() && !c.seenAfter[i].empty()) printed.Show(c.seenAfter[i]);
            }
        }
        EXPECT_EQ(out.str(), c.printed) << c.name;
    }
}

using PrintedLogRunTest = PlayerFixture;

TEST_F(PrintedLogRunTest, AMissingPlayerManagerTemplateIsPrintedOnceWithWhatToDoAndTheRepeatsAreCounted)
{
    // Without Utility/PlayerManager there is no rig, and the start point asks for the manager every frame.
    Write({{"BuildSettings.json", R"({"scenes": ["Scenes/Start"]})"},
           {"Scenes/Start.json", R"({"kind": "scene", "entities": [{"name": "StartPoint", "components": [
                {"type": "TeleportStartPoint"}]}]})"}});
    const Run run = Play({"--content", folder.string(), "--frames", "20"});
    ASSERT_EQ(run.exitCode, 0) << run.errors;

    const std::string missing = "Error: [PlayerManager] PlayerManager template not found at 'Utility/PlayerManager'. "
                                "Make sure the template exists in the content folder.";
    // The log holds each occurrence as a line of its own, which makes this the true number to hold
    // the printed counts against.
    const auto every = std::count(run.log.begin(), run.log.end(), missing);
    EXPECT_GT(every, 10);
    std::vector<std::string> printed;
    std::copy_if(run.printed.begin(), run.printed.end(), std::back_inserter(printed),
                 [&missing](const std::string& line) { return line.starts_with(missing); });
    ASSERT_FALSE(printed.empty());
    EXPECT_EQ(printed.front(), missing);
    long counted = 0;
    for (const std::string& line : printed) {
        // What follows the message is either empty, for a single occurrence, or like " (repeated
        // 12 times)". Skipping the 11 characters of " (repeated " leaves "12 times)", from which
        // stol reads 12 and stops at the space.
        const std::string tail = line.substr(missing.size());
        if (tail.empty()) ++counted;
        else counted += std::stol(tail.substr(std::string(" (repeated ").size()));
    }
    EXPECT_EQ(counted, every) << "every line of the log is printed or counted";
    // Other log lines may break the run of repeats, so up to three printed lines are accepted
    // instead of exactly one.
    EXPECT_LT(printed.size(), 4u) << "the repeats are folded";
}

} // namespace
} // namespace loto::test
