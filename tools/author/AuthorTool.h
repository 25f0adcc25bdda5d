#pragma once

#include <iosfwd>
#include <span>
#include <string>

namespace loto {

/// The authoring tool: runs an authoring command on a scene file of a content folder, outside play mode
/// (no frame runs, no moment is called), and saves the scene back.
///
/// `build-welcome-ui --content DIR --scene PATH --builder ENTITY/PATH` runs "Build LOTO Welcome UI" on
/// the LOTOUIBuilder of the entity at that path of names (a root of the scene, then a child of each).
/// A scene that does not load without errors, a missing builder or a failed save write one line on
/// `err`, leave the file exactly as it was and give a non-zero status; the command's log lines go to `out`.
/// The scene is written to a new file in the same folder and renamed into place; a run that changes
/// nothing leaves the file untouched.
class AuthorTool {
public:
    /// Runs the tool with its command-line arguments (without the program name); the process exit status.
    static int Run(std::span<const std::string> arguments, std::ostream& out, std::ostream& err);
};

} // namespace loto
