/*
 * Holds back the latest formatted log line and counts its repeats: three equal entries print once
 * with "(repeated 3 times)" when a different line, Show or Flush ends the run.
 */
#include "PrintedLog.h"

namespace loto::player {

void PrintedLog::Write(const platform::LogEntry& entry)
{
    std::string line = platform::ConsoleSink::Format(entry);
    if (_count > 0 && line == _pending) {
        ++_count;
        return;
    }
    Flush();
    _pending = std::move(line);
    _count = 1;
}

void PrintedLog::Show(std::string_view line)
{
    Flush();
    _out << line << '\n';
}

void PrintedLog::Flush()
{
    if (_count == 0) return;
    _out << _pending;
    if (_count > 1) _out << " (repeated " << _count << " times)";
    _out << '\n';
    _count = 0;
}

} // namespace loto::player
