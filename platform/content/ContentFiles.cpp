#include "platform/content/ContentFiles.h"

#include "platform/content/ContentPath.h"
#include "platform/core/Log.h"

#include <algorithm>
#include <cerrno>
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

std::optional<std::string> ContentFiles::Read(std::string_view path, std::string* problem) const
{
    const auto fail = [problem](std::string why) {
        if (problem) *problem = std::move(why);
        return std::nullopt;
    };
    if (_root.empty()) {
        auto it = _memory.find(path);
        if (it == _memory.end()) return fail("");
        return it->second;
    }
    const std::filesystem::path file = _root / ContentPath::FileName(path);
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(file, error);
    if (status.type() == std::filesystem::file_type::not_found) return fail("");
    if (error) return fail(error.message());
    if (std::filesystem::is_directory(status)) return fail("it is a folder");
    if (!std::filesystem::is_regular_file(status)) return fail("it is not a regular file");
    std::ifstream stream(file, std::ios::binary);
    if (!stream) return fail(std::error_code(errno, std::generic_category()).message());
    std::string text(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>{});
    if (stream.bad()) return fail(std::error_code(errno, std::generic_category()).message());
    return text;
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
        for (const auto& [path, text] : _memory)
            if (ContentPath::IsUnder(path, folder)) paths.push_back(path);
        return paths;
    }
    namespace fs = std::filesystem;
    const auto leaveOut = [this](const fs::path& entry, std::string_view why) {
        Log::Error(entry.lexically_relative(_root).generic_string() + ": left out: " + std::string(why));
    };
    std::error_code error;
    const fs::path start = folder.empty() ? _root : _root / fs::path(folder);
    if (!fs::is_directory(start, error)) return paths;
    // Folders to walk, from a work-list; linked folders are not followed, so no loop of links is walked.
    std::vector<fs::path> pending{start};
    while (!pending.empty()) {
        const fs::path current = std::move(pending.back());
        pending.pop_back();
        fs::directory_iterator it(current, error);
        for (; !error && it != fs::directory_iterator(); it.increment(error)) {
            const fs::path& entry = it->path();
            const bool named = entry.extension() == ".json";
            std::error_code statusError;
            const fs::file_status status = it->status(statusError);
            if (statusError) {
                leaveOut(entry, "cannot read it (" + statusError.message() + ")");
                continue;
            }
            if (fs::is_directory(status)) {
                if (named) leaveOut(entry, "a folder, not a content file");
                if (!it->is_symlink(statusError)) pending.push_back(entry);
                continue;
            }
            if (!named) continue;
            if (!fs::is_regular_file(status)) {
                leaveOut(entry, "not a regular file");
                continue;
            }
            std::string path = entry.lexically_relative(_root).replace_extension().generic_string();
            if (!ContentPath::Problem(path)) paths.push_back(std::move(path));
        }
        if (error) leaveOut(current, "cannot read the folder (" + error.message() + ")");
        error.clear();
    }
    std::sort(paths.begin(), paths.end());
    return paths;
}

} // namespace platform
