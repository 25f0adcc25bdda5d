#pragma once

#include <iosfwd>
#include <span>
#include <string>

namespace loto {

/// The authoring tool, without a window: what the authoring side shows and does, as commands on a content
/// folder. `--help` lists them. `describe` and `menu` print the type registry's authoring metadata;
/// `new-asset` writes a new asset from a creation-menu entry; `draw-selected` prints what an entity's
/// components draw while it is selected; `build-welcome-ui` runs "Build LOTO Welcome UI" outside play mode
/// (no frame runs, no moment is called) and saves the scene back.
///
/// For `build-welcome-ui`, a scene that does not load without errors, a missing builder or a failed save
/// write one line on `err`, leave the file exactly as it was and give a non-zero status; the command's log
/// lines go to `out`. The scene is written to a new file in the same folder and renamed into place; a run
/// that changes nothing leaves the file untouched.
class AuthorTool {
public:
    /// Runs the tool with its command-line arguments (without the program name); the process exit status.
    static int Run(std::span<const std::string> arguments, std::ostream& out, std::ostream& err);
};

} // namespace loto
