/*
 * Checks and takes apart content paths as plain text, without touching the file system. Problem is
 * the gate: the other methods assume a path that has passed it and do not check again.
 */
#include "platform/content/ContentPath.h"

namespace platform {

std::optional<std::string> ContentPath::Problem(std::string_view path)
{
    if (path.empty()) return "an empty path names no content";
    if (path.front() == '/') return "an absolute path leaves the content folder";
    for (const char c : path) {
        if (c == '\\') return "a content path separates folders with '/', not '\\'";
        if (c == ':') return "a content path holds no ':'";
        // Where char is signed, bytes of 0x80 and above are negative; without the cast, UTF-8
        // letters would count as control characters.
        if (static_cast<unsigned char>(c) < 0x20) return "a content path holds no control characters";
    }
    std::size_t start = 0;
    while (true) {
        const std::size_t slash = path.find('/', start);
        // "A/B" gives "A", then "B" up to the end, as npos takes the rest. "A/" leaves an empty
        // last segment and is refused.
        const std::string_view segment = path.substr(start, slash == std::string_view::npos ? slash : slash - start);
        if (segment.empty()) return "a content path has no empty segments";
        if (segment == "..") return "'..' leaves the content folder";
        if (segment == ".") return "a content path has no '.' segments";
        if (slash == std::string_view::npos) return std::nullopt;
        start = slash + 1;
    }
}

bool ContentPath::IsUnder(std::string_view path, std::string_view folder)
{
    if (folder.empty()) return true;
    // The size test keeps the index in range. The '/' test keeps "MissionsOld/A" out of
    // "Missions".
    return path.size() > folder.size() && path.starts_with(folder) && path[folder.size()] == '/';
}

std::string_view ContentPath::Name(std::string_view path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

std::string ContentPath::FileName(std::string_view path) { return std::string(path) + ".json"; }

} // namespace platform
