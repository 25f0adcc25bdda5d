#pragma once

#include "PlayerOptions.h"
#include "Scenario.h"

#include "platform/core/Log.h"

#include <memory>
#include <optional>
#include <ostream>
#include <span>
#include <string_view>

namespace loto::player {

/// loto-player as a library: one launch of the training from a content folder, driven by a scenario.
class Player {
public:
    /// Runs the player on a command line (without the program name). The usage and the printed log go to
    /// `out`, the one line saying why the player cannot start to `errors`, every log entry also to each of
    /// `sinks`. The exit status: 0 after a run (or --help), 2 for bad options, a missing content folder or a
    /// bad scenario file.
    static int Main(std::span<const std::string_view> arguments, std::ostream& out, std::ostream& errors,
                    std::span<const std::shared_ptr<platform::LogSink>> sinks);

    /// One launch: the types and hooks of the application, the content folder as the asset store, the first
    /// scene of the build settings, then frames of 1/fps seconds until the scenario has ended, the
    /// application quits or the frame bound is reached (without a scenario: until one of the last two). The
    /// log is printed on `out` (with what the trainee sees, under --show) and written to each of `sinks`.
    static void Run(const PlayerOptions& options, std::optional<Scenario> scenario, std::ostream& out,
                    std::span<const std::shared_ptr<platform::LogSink>> sinks);
};

} // namespace loto::player
