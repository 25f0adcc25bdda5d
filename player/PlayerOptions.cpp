/*
 * Turns the command line into a PlayerOptions value or one line of error text, and leaves printing
 * and exiting to the caller. Parse sets the default content folder first, then walks the arguments
 * once from left to right, and the first problem ends the walk. Numbers pass through ReadNumber,
 * which checks form and range together. A content folder or scenario file named on the command
 * line is stored without checking that it exists.
 */
#include "PlayerOptions.h"

#include <charconv>
#include <set>
#include <system_error>

namespace loto::player {

namespace {

// Reads the whole of text as a decimal number from minimum to maximum, both included.
// std::from_chars skips no spaces and takes no plus sign, so " 90" and "+90" fail. out is written
// only on success.
template <typename Number>
bool ReadNumber(std::string_view text, Number minimum, Number maximum, Number& out)
{
    Number value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Comparing end with the end of the text rejects trailing characters: "90fps" gives 90 but
    // stops after two characters. A value too large for Number comes back as an error, as does a
    // minus sign when Number is unsigned.
    if (error != std::errc() || end != text.data() + text.size() || value < minimum || value > maximum) return false;
    out = value;
    return true;
}

// The content folder installed with the program (at a fixed place relative to it), else the source tree's,
// for a program run from its build folder.
std::filesystem::path BundledContent()
{
    std::error_code error;
    // On Linux this link leads to the running program, so the result does not depend on the
    // working directory. With an error code passed in, a failure falls through to the source
    // folder instead of throwing.
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error) {
        const std::filesystem::path installed = (program.parent_path() / LOTO_INSTALLED_CONTENT_DIR).lexically_normal();
        if (std::filesystem::is_directory(installed, error)) return installed;
    }
    return LOTO_SOURCE_CONTENT_DIR;
}

} // namespace

std::string_view PlayerOptions::Usage()
{
    return "Usage: loto-player [options]\n"
           "Runs the training from a content folder, one launch, and prints its log on standard output\n"
           "(a run of identical lines is printed once, followed by \"(repeated N times)\").\n"
           "\n"
           "  --content DIR      the content folder (default: the bundled content folder)\n"
           "  --scenario FILE    the scenario to play (default: Scenarios/Default.json of the content folder, if any)\n"
           "  --device NAME      quest, other-xr or simulator (default: simulator)\n"
           "  --fps N            frames per second of game time, 1 to 1000 (default: 90)\n"
           "  --frames N         run at most N frames (default: until the scenario ends or the application quits)\n"
           "  --realtime         pace the frames by the wall clock\n"
           "  --show             print what the trainee sees (\"Seen at T s: ...\" lines) between the log lines\n"
           "  --help             print this text\n"
           "\n"
           "Exit status: 0 after a run, 2 for bad options, a missing content folder or a bad scenario.\n";
}

std::variant<PlayerOptions, std::string> PlayerOptions::Parse(std::span<const std::string_view> arguments)
{
    PlayerOptions options;
    options.content = BundledContent();
    std::set<std::string_view> seen;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string_view option = arguments[i];
        if (!seen.insert(option).second) return "option '" + std::string(option) + "' is given twice";
        if (option == "--help") {
            // Parsing goes on after --help, so a bad option later on the line still gives its
            // error instead of the options.
            options.help = true;
            continue;
        }
        if (option == "--realtime") {
            options.realtime = true;
            continue;
        }
        if (option == "--show") {
            options.show = true;
            continue;
        }
        const bool takesValue = option == "--content" || option == "--scenario" || option == "--device" ||
                                option == "--fps" || option == "--frames";
        if (!takesValue) return "unknown option '" + std::string(option) + "' (see --help)";
        if (i + 1 == arguments.size()) return "option '" + std::string(option) + "' needs a value";
        // Advancing i consumes the value, so it is neither read as an option nor entered in seen,
        // and two options may carry the same value.
        const std::string_view value = arguments[++i];
        if (option == "--content") {
            options.content = value;
        } else if (option == "--scenario") {
            options.scenario = std::filesystem::path(value);
        } else if (option == "--device") {
            if (value == "quest") options.device = platform::DeviceProfile::Quest;
            else if (value == "other-xr") options.device = platform::DeviceProfile::OtherXR;
            else if (value == "simulator") options.device = platform::DeviceProfile::Simulator;
            else return "unknown device '" + std::string(value) + "' (expected quest, other-xr or simulator)";
        } else if (option == "--fps") {
            if (!ReadNumber(value, 1, 1000, options.fps))
                return "--fps takes a whole number from 1 to 1000, not '" + std::string(value) + "'";
        } else if (!ReadNumber<std::uint64_t>(value, 0, 1'000'000'000, options.frames)) {
            return "--frames takes a whole number from 0 to 1000000000, not '" + std::string(value) + "'";
        }
    }
    return options;
}

} // namespace loto::player
