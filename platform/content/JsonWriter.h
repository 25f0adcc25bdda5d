#pragma once

#include "platform/content/JsonNode.h"

#include <string>

namespace platform {

/// Writes a JsonNode tree as deterministic, pretty JSON that JsonReader reads back to an equal tree.
///
/// Two-space indent, members in stored order, one member or item per line; an array holding no arrays or
/// objects stays on one line ("[1, 2, 3]"). Integers are written as integers, other numbers in their shortest
/// round-trip form with a ".0" when whole, and non-finite numbers as null. The text ends with a newline.
class JsonWriter {
public:
    /// The document text for a root value.
    [[nodiscard]] static std::string Write(const JsonNode& root);
};

} // namespace platform
