/*
 * Serves content text either from a folder on disk or from a map in memory, with the same paths
 * for both. An empty _root is what selects the map, so a default-constructed object reads an empty
 * map and finds nothing. Paths are joined to the folder unchecked, so callers validate them with
 * ContentPath::Problem first.
 */
#include "platform/content/ContentFiles.h"

#include "platform/content/ContentPath.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <system_error>

namespace platform {

ContentFiles ContentFiles::Folder(std::filesystem::path root)
{
    ContentFiles files;
    files._root = std::move(root);
    return files;
}

ContentFiles ContentFiles::InMemory(std::map<std::string, std::string, std::less<>> files)
{
    ContentFiles content;
    content._memory = std::move(files);
    return content;
}

std::optional<std::string> ContentFiles::Read(std::string_view path) const
{
    if (_root.empty()) {
        auto it = _memory.find(path);
        if (it == _memory.end()) return std::nullopt;
        return it->second;
    }
    const std::filesystem::path file = _root / ContentPath::FileName(path);
    // With an error code, a missing or unreadable path yields false here instead of an exception.
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) return std::nullopt;
    // Binary mode keeps the bytes as stored, with no newline translation.
    std::ifstream stream(file, std::ios::binary);
    if (!stream) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
}

bool ContentFiles::Exists(std::string_view path) const
{
    if (_root.empty()) return _memory.contains(path);
    std::error_code error;
    return std::filesystem::is_regular_file(_root / ContentPath::FileName(path), error);
}

std::vector<std::string> ContentFiles::List(std::string_view folder) const
{
    std::vector<std::string> paths;
    if (_root.empty()) {
        // The map already iterates in ascending byte order, so this branch needs no sort.
        for (const auto& [path, text] : _memory)
            if (ContentPath::IsUnder(path, folder)) paths.push_back(path);
        return paths;
    }
    std::error_code error;
    const std::filesystem::path start = folder.empty() ? _root : _root / std::filesystem::path(folder);
    if (!std::filesystem::is_directory(start, error)) return paths;
    for (auto it = std::filesystem::recursive_directory_iterator(start, error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
        if (!it->is_regular_file(error) || it->path().extension() != ".json") continue;
        // For example, <root>/Scenes/Training.json becomes Scenes/Training.json, then
        // "Scenes/Training" with '/' on every platform.
        std::string path = it->path().lexically_relative(_root).replace_extension().generic_string();
        if (!ContentPath::Problem(path)) paths.push_back(std::move(path));
    }
    // Directory iteration has no defined order, so the promised order is made here.
    std::sort(paths.begin(), paths.end());
    return paths;
}

} // namespace platform
