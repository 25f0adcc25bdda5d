#pragma once

#include "platform/core/Log.h"

#include <cstddef>
#include <ostream>
#include <string>
#include <string_view>

namespace loto::player {

/// The log as loto-player prints it: one console line per entry, with a run of identical lines folded into
/// the first of them followed by " (repeated N times)", N counting every line of the run. Lines of what the
/// trainee sees go between the log lines, each starting with "Seen".
class PrintedLog final : public platform::LogSink {
public:
    explicit PrintedLog(std::ostream& out) : _out(out) {}
    PrintedLog(const PrintedLog&) = delete;
    PrintedLog& operator=(const PrintedLog&) = delete;
    ~PrintedLog() override { Flush(); }

    void Write(const platform::LogEntry& entry) override;
    /// Prints one line of what the trainee sees, after the log lines written so far.
    void Show(std::string_view line);
    /// Prints the line held back while it might repeat.
    void Flush();

private:
    std::ostream& _out;
    std::string _pending;
    std::size_t _count = 0; // lines in the run of _pending, 0 when none is held back
};

} // namespace loto::player
