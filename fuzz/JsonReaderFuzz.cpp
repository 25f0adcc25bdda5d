// The JSON reader on any bytes: an error or a tree, never a crash; a tree it gives writes and reads back equal.

#include "FuzzTarget.h"

#include "platform/content/JsonReader.h"
#include "platform/content/JsonWriter.h"

#include <cstdlib>
#include <string_view>
#include <variant>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    auto parsed = platform::JsonReader::Parse(text, "fuzz.json");
    const auto* root = std::get_if<platform::JsonNode>(&parsed);
    if (!root) {
        const auto& error = std::get<platform::ContentError>(parsed);
        if (error.line < 1 || error.column < 1 || error.message.empty()) std::abort();
        return 0;
    }
    (void)platform::JsonReader::FirstComment(text);
    if (!platform::JsonWriter::IsFinite(*root)) std::abort(); // the reader refuses numbers beyond double
    auto reread = platform::JsonReader::Parse(platform::JsonWriter::Write(*root), "fuzz.json");
    if (!std::holds_alternative<platform::JsonNode>(reread) || std::get<platform::JsonNode>(reread) != *root) std::abort();
    return 0;
}
