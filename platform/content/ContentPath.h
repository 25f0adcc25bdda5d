#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

/// Content paths: the path of a file under the content folder, '/'-separated, without ".json".
///
/// A valid path has one or more segments, none empty, "." or "..", and holds no backslash, colon or
/// control character, so it cannot name anything outside the content folder.
class ContentPath {
public:
    /// What is wrong with a path ("" is not a path), or nullopt when it is valid.
    [[nodiscard]] static std::optional<std::string> Problem(std::string_view path);
    /// True when `path` lies below `folder` ("Missions/Electrical" lies under "Missions"); every path lies under "".
    [[nodiscard]] static bool IsUnder(std::string_view path, std::string_view folder);
    /// The last segment: the name of a scene or asset ("Scenes/Training" gives "Training").
    [[nodiscard]] static std::string_view Name(std::string_view path);
    /// The file name error lines show for a content path ("Scenes/Training" gives "Scenes/Training.json").
    [[nodiscard]] static std::string FileName(std::string_view path);
};

} // namespace platform
