/*
 * Passes lines at or above the minimum level to the sink, or to standard error when none is set,
 * and keeps at most one hidden reason for a later warning or error.
 */
#include "platform/Log.h"

#include <cstdio>

namespace leap {

namespace {

const char* levelName(LogLevel level) {
    switch (level) {
    case LogLevel::Debug: return "debug";
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
    }
    return "?";
}

}  // namespace

void Log::reason(std::string_view line) {
    if (LogLevel::Info >= m_minimum)
        emit(LogLevel::Info, line);
    else
        m_reason = line;
}

void Log::write(LogLevel level, std::string_view line) {
    if (level < m_minimum) return;
    if (level >= LogLevel::Warning && !m_reason.empty()) {
        const std::string reason = std::move(m_reason);
        // Emptied before emit, so a sink that logs a warning itself does not send the reason
        // twice.
        m_reason.clear();
        // Goes straight to emit, since write would drop an Info line below the minimum.
        emit(LogLevel::Info, reason);
    }
    emit(level, line);
}

void Log::emit(LogLevel level, std::string_view line) {
    if (m_sink) {
        m_sink(level, line);
        return;
    }
    std::fprintf(stderr, "[%s] %.*s\n", levelName(level), static_cast<int>(line.size()), line.data());
}

bool LogCapture::contains(std::string_view text) const {
    for (const auto& entry : lines)
        if (entry.second.find(text) != std::string::npos) return true;
    return false;
}

}  // namespace leap
