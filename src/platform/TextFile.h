#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace leap {

struct TextFileResult {
    enum class Problem {
        None,
        Missing,     // nothing at the path
        NotAFile,    // a folder, a named pipe, a device, a socket, or its kind cannot be told
        TooLarge,    // more than the cap
        Unreadable,  // opening or reading failed
    };
    std::optional<std::string> text;
    // "cannot be read (a folder)", "cannot be read (No such file ...)", "is larger than N bytes; not read"
    std::string error;
    Problem problem = Problem::None;
};

// Reads a whole file of data the game was handed (levels, saved game, settings, sprites,
// sounds, scripts). Only a regular file is opened, so a named pipe or a device never blocks
// or streams for ever; the size read is capped, so a huge file is refused, not swallowed.
class TextFile {
public:
    static TextFileResult read(const std::filesystem::path& path, std::size_t maxBytes);
    // Writes `text` over the file. False when any of it did not reach the file (a missing
    // folder, a full disk); `error` then says why.
    static bool write(const std::filesystem::path& path, std::string_view text, std::string& error);
};

}  // namespace leap
