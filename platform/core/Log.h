#pragma once

#include "platform/core/ObjectId.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class Object;

enum class LogLevel { Info, Warning, Error };

/// One diagnostic line with its level and the text form of its optional context object.
struct LogEntry {
    LogLevel level = LogLevel::Info;
    std::string message;
    ObjectId context;
    std::string contextText;
};

/// Receives every entry; a sink may not write to the log while it runs.
class LogSink {
public:
    virtual ~LogSink() = default;
    virtual void Write(const LogEntry& entry) = 0;
};

/// Writes each entry as one line on standard output: "Info: text", "Warning: text", "Error: text".
class ConsoleSink final : public LogSink {
public:
    void Write(const LogEntry& entry) override;
    /// The line the console shows for an entry, its control characters escaped by Printable.
    [[nodiscard]] static std::string Format(const LogEntry& entry);
    /// The text with each control character written as "\xNN", so that authored text quoted into a line
    /// can neither end the line nor start a forged one.
    [[nodiscard]] static std::string Printable(std::string_view text);
};

/// Keeps every entry, for tests and the player library.
class MemorySink final : public LogSink {
public:
    void Write(const LogEntry& entry) override { _entries.push_back(entry); }
    [[nodiscard]] const std::vector<LogEntry>& Entries() const { return _entries; }
    /// The messages alone, in order.
    [[nodiscard]] std::vector<std::string> Messages() const;
    /// The messages of one level, in order.
    [[nodiscard]] std::vector<std::string> Messages(LogLevel level) const;
    void Clear() { _entries.clear(); }

private:
    std::vector<LogEntry> _entries;
};

/// The diagnostic log: three levels, an optional context object, pluggable sinks.
///
/// The static writers go to the current engine's log, or to standard error when no engine runs.
class Log {
public:
    static void Info(std::string_view message, const Object* context = nullptr);
    static void Warning(std::string_view message, const Object* context = nullptr);
    static void Error(std::string_view message, const Object* context = nullptr);

    /// Adds a sink that receives every later entry.
    void AddSink(std::shared_ptr<LogSink> sink) { _sinks.push_back(std::move(sink)); }
    void RemoveSink(const LogSink& sink);
    void Write(LogLevel level, std::string_view message, const Object* context);

private:
    std::vector<std::shared_ptr<LogSink>> _sinks;
};

/// The name of a level as log lines show it ("Info", "Warning", "Error").
[[nodiscard]] std::string_view ToText(LogLevel level);

} // namespace platform
