#pragma once

#include "platform/xr/XRRuntime.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

namespace loto::player {

/// The command line of loto-player, checked.
struct PlayerOptions {
    /// The content folder (default: the one installed with the program, else the source tree's).
    std::filesystem::path content;
    /// The scenario file; unset: Scenarios/Default.json of the content folder when it exists, else none.
    std::optional<std::filesystem::path> scenario;
    /// The device the XR layer reports.
    platform::DeviceProfile device = platform::DeviceProfile::Simulator;
    /// Frames per second of game time; each frame step is 1/fps seconds.
    int fps = 90;
    /// The most frames to run.
    std::uint64_t frames = DefaultFrameBound;
    /// Pace frames by the wall clock instead of running them as fast as possible.
    bool realtime = false;
    /// Print each change of what the trainee sees between the log lines.
    bool show = false;
    /// Print the usage and stop.
    bool help = false;

    /// The bound when --frames is not given: generous, so that only a run that never ends meets it.
    static constexpr std::uint64_t DefaultFrameBound = 100'000;

    /// The options of a command line (without the program name), or the one line saying what is wrong.
    [[nodiscard]] static std::variant<PlayerOptions, std::string> Parse(std::span<const std::string_view> arguments);
    /// The usage text --help prints.
    [[nodiscard]] static std::string_view Usage();
};

} // namespace loto::player
