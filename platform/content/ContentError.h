#pragma once

#include "platform/core/Log.h"

#include <string>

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
        return file + ":" + std::to_string(line) + ":" + std::to_string(column) + ": " + ConsoleSink::Printable(message);
    }
};

} // namespace platform
