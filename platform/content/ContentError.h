#pragma once

#include <string>
#include <string_view>

namespace platform {

/// One error in an authored content file, at a 1-based line and byte column.
struct ContentError {
    std::string file;
    int line = 0;
    int column = 0;
    std::string message;

    /// The error line "<file>:<line>:<column>: <message>", with the message's control characters escaped.
    [[nodiscard]] std::string ToText() const
    {
        return file + ":" + std::to_string(line) + ":" + std::to_string(column) + ": " + Printable(message);
    }

    /// The text with each control character written as "\xNN", so that authored text quoted into a log line
    /// can neither end the line nor start a forged one.
    [[nodiscard]] static std::string Printable(std::string_view text)
    {
        static constexpr char Hex[] = "0123456789ABCDEF";
        std::string out;
        out.reserve(text.size());
        for (const char c : text) {
            const auto byte = static_cast<unsigned char>(c);
            if (byte >= 0x20 && byte != 0x7F) {
                out += c;
                continue;
            }
            out += "\\x";
            out += Hex[byte >> 4];
            out += Hex[byte & 0xF];
        }
        return out;
    }
};

} // namespace platform
