#pragma once

#include "platform/content/ContentError.h"
#include "platform/content/JsonNode.h"

#include <string_view>
#include <utility>
#include <variant>

namespace platform {

/// Parses authored JSON into a JsonNode tree that knows where each value stood.
///
/// Accepts standard JSON plus // and /* */ comments and a leading UTF-8 byte order mark. Rejects duplicate
/// keys, numbers outside the double range, invalid UTF-8 and nesting deeper than MaxDepth.
class JsonReader {
public:
    /// The deepest nesting of arrays and objects accepted; the outermost container is depth 1.
    static constexpr int MaxDepth = 256;

    /// The document's root value, or the first error found, its position and what was expected there.
    [[nodiscard]] static std::variant<JsonNode, ContentError> Parse(std::string_view text, std::string_view fileName);
    /// The 1-based line and byte column of the first comment of a document, or {0, 0} when it has none or
    /// does not parse.
    [[nodiscard]] static std::pair<int, int> FirstComment(std::string_view text);
};

} // namespace platform
