#pragma once

#include "platform/content/JsonNode.h"

#include <string>

namespace platform {

/// Writes a JsonNode tree as deterministic, pretty JSON that JsonReader reads back to an equal tree.
///
/// Two-space indent, members in stored order, one member or item per line; an array holding no arrays or
/// objects stays on one line ("[1, 2, 3]"). Integers are written as integers, other numbers in their shortest
/// round-trip form with a ".0" when whole. The text ends with a newline.
class JsonWriter {
public:
    /// The document text for a root value; throws std::invalid_argument for a tree holding a non-finite
    /// number, which JSON cannot hold (check with IsFinite first).
    [[nodiscard]] static std::string Write(const JsonNode& root);
    /// True when every number in the tree is finite, so that Write can write it.
    [[nodiscard]] static bool IsFinite(const JsonNode& root);
};

} // namespace platform
