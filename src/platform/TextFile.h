#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace leap {

struct TextFileResult {
    std::optional<std::string> text;
    std::string
        error;  // "cannot be read (a folder)", "cannot be read (No such file ...)", "is larger than N bytes"
};

// Reads a whole file of data the game was handed (levels, saved game, sprites, scripts). The
// size read is capped, so a device such as /dev/zero or a huge file is refused, not swallowed.
class TextFile {
public:
    static TextFileResult read(const std::filesystem::path& path, std::size_t maxBytes);
};

}  // namespace leap
