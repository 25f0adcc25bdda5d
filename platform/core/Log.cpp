/*
 * Carries a message from the static writers to the sinks of the running engine's log, or straight
 * to standard error when no engine runs. Both routes to a console share ConsoleSink::Format, so
 * lines look the same and control characters are escaped in each.
 */
#include "platform/core/Log.h"

#include "platform/core/EngineCore.h"
#include "platform/core/Object.h"

#include <algorithm>
#include <cstdio>

namespace platform {

std::string_view ToText(LogLevel level)
{
    switch (level) {
    case LogLevel::Info: return "Info";
    case LogLevel::Warning: return "Warning";
    case LogLevel::Error: return "Error";
    }
    // Reached only by a value outside the enumerators, such as one made by a cast.
    return "Info";
}

std::string ConsoleSink::Format(const LogEntry& entry)
{
    std::string line(ToText(entry.level));
    line += ": ";
    line += Printable(entry.message);
    if (entry.context.IsSet()) {
        line += " [context: ";
        line += Printable(entry.contextText);
        line += ']';
    }
    return line;
}

std::string ConsoleSink::Printable(std::string_view text)
{
    static constexpr char Hex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        // Without the unsigned cast, bytes from 0x80 up could be negative where char is signed and
        // would be escaped; this way UTF-8 text passes unchanged.
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte != 0x7F) {
            out += c;
            continue;
        }
        out += "\\x";
        // High digit first: a newline, 0x0A, gives 0 and then A, written as "\x0A".
        out += Hex[byte >> 4];
        out += Hex[byte & 0xF];
    }
    return out;
}

void ConsoleSink::Write(const LogEntry& entry)
{
    const std::string line = Format(entry);
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
}

std::vector<std::string> MemorySink::Messages() const
{
    std::vector<std::string> messages;
    messages.reserve(_entries.size());
    for (const LogEntry& entry : _entries) messages.push_back(entry.message);
    return messages;
}

std::vector<std::string> MemorySink::Messages(LogLevel level) const
{
    std::vector<std::string> messages;
    for (const LogEntry& entry : _entries)
        if (entry.level == level) messages.push_back(entry.message);
    return messages;
}

void Log::RemoveSink(const LogSink& sink)
{
    // Matches by address, so the caller passes the very sink it added; an unknown sink changes
    // nothing.
    std::erase_if(_sinks, [&sink](const auto& held) { return held.get() == &sink; });
}

void Log::Write(LogLevel level, std::string_view message, const Object* context)
{
    // The context's id and text are taken now, so a sink that keeps the entry can still show them
    // after the object is gone.
    LogEntry entry{level, std::string(message), context ? context->Id() : ObjectId{},
                   context ? context->ToText() : std::string()};
    // Sinks run in the order they were added, inside this loop over _sinks, so a sink must not add
    // or remove sinks from its Write.
    for (const auto& sink : _sinks) sink->Write(entry);
}

static void WriteCurrent(LogLevel level, std::string_view message, const Object* context)
{
    if (EngineCore* engine = EngineCore::Running()) {
        engine->GetLog().Write(level, message, context);
        return;
    }
    // The context is dropped on this route, so the line has no "[context: ...]" part.
    LogEntry entry{level, std::string(message), {}, {}};
    const std::string line = ConsoleSink::Format(entry);
    std::fprintf(stderr, "%s\n", line.c_str());
}

void Log::Info(std::string_view message, const Object* context) { WriteCurrent(LogLevel::Info, message, context); }
void Log::Warning(std::string_view message, const Object* context) { WriteCurrent(LogLevel::Warning, message, context); }
void Log::Error(std::string_view message, const Object* context) { WriteCurrent(LogLevel::Error, message, context); }

} // namespace platform
