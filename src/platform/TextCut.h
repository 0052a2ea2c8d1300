#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace leap {

// Input quoted in a message, cut short so a huge name or line never floods the log: the first
// `maxBytes` (whole UTF-8 characters), then "..." and the full size.
inline std::string cutText(std::string_view text, std::size_t maxBytes = 40) {
    if (text.size() <= maxBytes) return std::string(text);
    std::size_t end = maxBytes;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xc0) == 0x80) --end;
    return std::string(text.substr(0, end)) + "... (" + std::to_string(text.size()) + " bytes)";
}

}  // namespace leap
