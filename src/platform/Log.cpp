/*
 * Drops lines below the minimum level before either output sees them, and searches captured lines
 * by substring.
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

void Log::write(LogLevel level, std::string_view line) {
    if (level < m_minimum) return;
    if (m_sink) {
        m_sink(level, line);
        return;
    }
    // A string_view need not end in a null, so its length goes along as the int that %.*s expects.
    std::fprintf(stderr, "[%s] %.*s\n", levelName(level), static_cast<int>(line.size()), line.data());
}

bool LogCapture::contains(std::string_view text) const {
    for (const auto& entry : lines)
        if (entry.second.find(text) != std::string::npos) return true;
    return false;
}

}  // namespace leap
