#pragma once

#include <glm/glm.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace platform {
class Engine;
}

namespace loto::player {

class PrintedLog;

/// What the trainee sees, read from the engine's state after a frame: the welcome panel, the mission line
/// and the flash message of the mission display, the fade overlay and the rig's place. Each change becomes
/// one line "Seen at T s: what" (T the game time of the frame).
class TraineeView {
public:
    /// A view that prints each line on `printed`, between its log lines.
    explicit TraineeView(PrintedLog& printed) : _printed(printed) {}

    /// Compares what the trainee sees now with the last look and shows each change.
    void Look(const platform::Engine& engine);

private:
    void Show(std::string_view what) const;

    PrintedLog& _printed;
    bool _welcomePanel = false;
    std::string _missionLine;
    std::optional<std::string> _flashMessage; // the text while a flash message is shown
    bool _fade = false;
    std::optional<glm::vec3> _rig;
};

} // namespace loto::player
