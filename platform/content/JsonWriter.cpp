/*
 * Builds the whole text by recursive descent into one string that every helper appends to.
 * WriteValue picks the form by node kind, hands strings and member keys to WriteText and numbers
 * to WriteNumber, and calls itself for items and members with the depth raised by one. A
 * non-finite number throws from deep in the descent, and the partial text is then lost with the
 * local string in Write. IsFinite walks the same tree beforehand without writing anything.
 */
#include "platform/content/JsonWriter.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <stdexcept>
#include <string_view>

namespace platform {

namespace {

void WriteText(std::string& out, std::string_view text)
{
    static constexpr char Hex[] = "0123456789abcdef";
    out += '"';
    for (const char c : text) {
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\b': out += "\\b"; break;
        case '\f': out += "\\f"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (static_cast<unsigned char>(c) < 0x20) {
                out += "\\u00";
                out += Hex[static_cast<unsigned char>(c) >> 4];
                out += Hex[static_cast<unsigned char>(c) & 0xF];
            } else {
                out += c;
            }
        }
    }
    out += '"';
}

void WriteNumber(std::string& out, const JsonNode& node)
{
    // The shortest form of a double takes at most 24 characters, as in -2.2250738585072014e-308,
    // so it fits.
    char buffer[32];
    if (node.IsInteger()) {
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, node.AsInt());
        out.append(buffer, result.ptr);
        return;
    }
    const double value = node.AsDouble();
    // JSON has no infinity or NaN; writing null would lose the value and fail the next read.
    if (!std::isfinite(value)) throw std::invalid_argument("a JSON document cannot hold a non-finite number");
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    const std::string_view digits(buffer, static_cast<std::size_t>(result.ptr - buffer));
    out += digits;
    // Without a fraction or exponent the text would read back as an integer.
    if (digits.find_first_of(".e") == std::string_view::npos) out += ".0";
}

bool IsContainer(const JsonNode& node) { return node.IsArray() || node.IsObject(); }

void WriteValue(std::string& out, const JsonNode& node, int depth)
{
    const auto newline = [&out](int indent) {
        out += '\n';
        out.append(static_cast<std::size_t>(indent) * 2, ' ');
    };
    switch (node.Kind()) {
    case JsonKind::Null: out += "null"; break;
    case JsonKind::Bool: out += node.AsBool() ? "true" : "false"; break;
    case JsonKind::Number: WriteNumber(out, node); break;
    case JsonKind::String: WriteText(out, node.AsString()); break;
    case JsonKind::Array: {
        const auto items = node.Items();
        // An empty array counts as flat and gives "[]". For [1, [2]] the outer array breaks into
        // lines, while the inner one stays "[2]".
        const bool flat = std::none_of(items.begin(), items.end(), IsContainer);
        out += '[';
        for (std::size_t i = 0; i < items.size(); ++i) {
            if (i > 0) out += flat ? ", " : ",";
            if (!flat) newline(depth + 1);
            WriteValue(out, items[i], depth + 1);
        }
        if (!flat) newline(depth);
        out += ']';
        break;
    }
    case JsonKind::Object: {
        const auto& members = node.Members();
        out += '{';
        for (std::size_t i = 0; i < members.size(); ++i) {
            if (i > 0) out += ',';
            newline(depth + 1);
            WriteText(out, members[i].first);
            out += ": ";
            WriteValue(out, members[i].second, depth + 1);
        }
        // Skipped for an object without members, which gives "{}" on one line.
        if (!members.empty()) newline(depth);
        out += '}';
        break;
    }
    }
}

} // namespace

std::string JsonWriter::Write(const JsonNode& root)
{
    std::string out;
    WriteValue(out, root, 0);
    out += '\n';
    return out;
}

bool JsonWriter::IsFinite(const JsonNode& root)
{
    if (root.IsNumber()) return std::isfinite(root.AsDouble());
    const auto items = root.Items();
    const auto& members = root.Members();
    return std::all_of(items.begin(), items.end(), IsFinite) &&
           std::all_of(members.begin(), members.end(), [](const JsonNode::Member& m) { return IsFinite(m.second); });
}

} // namespace platform
