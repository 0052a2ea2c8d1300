#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace leap {

enum class LogLevel { Debug, Info, Warning, Error };

// Diagnostic lines; never shown to the player. Standard error unless a sink is set.
class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    void setSink(Sink sink) { m_sink = std::move(sink); }
    void setMinimumLevel(LogLevel level) { m_minimum = level; }

    void write(LogLevel level, std::string_view line);
    void debug(std::string_view line) { write(LogLevel::Debug, line); }
    void info(std::string_view line) { write(LogLevel::Info, line); }
    void warning(std::string_view line) { write(LogLevel::Warning, line); }
    void error(std::string_view line) { write(LogLevel::Error, line); }
    // An information line that says why the next warning or error comes: where ordinary lines
    // are hidden, it is held back and shown just before that line.
    void reason(std::string_view line);

private:
    void emit(LogLevel level, std::string_view line);

    Sink m_sink;
    LogLevel m_minimum = LogLevel::Info;
    std::string m_reason;  // held back until a line it explains
};

// Keeps lines in memory; for tests and the on-screen console.
struct LogCapture {
    std::vector<std::pair<LogLevel, std::string>> lines;
    Log::Sink sink() {
        return [this](LogLevel l, std::string_view s) { lines.emplace_back(l, std::string(s)); };
    }
    bool contains(std::string_view text) const;
};

}  // namespace leap
