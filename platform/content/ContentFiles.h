#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

/// Where content files come from: a folder on disk, a map of content path to text held in memory, or nothing.
///
/// Paths given here are valid content paths (see ContentPath); "Scenes/Training" is the file
/// Scenes/Training.json of the folder, or the map's entry "Scenes/Training".
class ContentFiles {
public:
    /// No files at all.
    ContentFiles() = default;
    /// The .json files of a folder on disk.
    [[nodiscard]] static ContentFiles Folder(std::filesystem::path root);
    /// Files held in memory, by content path.
    [[nodiscard]] static ContentFiles InMemory(std::map<std::string, std::string, std::less<>> files);

    /// The text of a file, or nullopt when there is none or it cannot be read; then `problem`, when given,
    /// is "" for a file that does not exist, else why it cannot be read ("Permission denied").
    [[nodiscard]] std::optional<std::string> Read(std::string_view path, std::string* problem = nullptr) const;
    /// True when a file exists at the path.
    [[nodiscard]] bool Exists(std::string_view path) const;
    /// The content paths of every file below a folder ("" for all), in ascending byte order. What looks like
    /// content but cannot be one (a ".json" that is a folder or no regular file, a link that leads nowhere or
    /// in a loop, a folder that cannot be read) gets one error line "path: left out: why" and is skipped.
    [[nodiscard]] std::vector<std::string> List(std::string_view folder) const;

private:
    std::filesystem::path _root;
    std::map<std::string, std::string, std::less<>> _memory;
};

} // namespace platform
