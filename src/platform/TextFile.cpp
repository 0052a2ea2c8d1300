/*
 * Reads a file in chunks of 64 KiB, checking the cap before each append, so an endless source is
 * given up within one chunk of the limit. A failure returns no text and a phrase meant to follow
 * the file's name.
 */
#include "platform/TextFile.h"

#include <array>
#include <cerrno>
#include <fstream>
#include <system_error>

namespace leap {

TextFileResult TextFile::read(const std::filesystem::path& path, std::size_t maxBytes) {
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) return {std::nullopt, "cannot be read (a folder)"};
    // Cleared so that an error left by some earlier call is not reported for this open.
    errno = 0;
    std::ifstream in(path, std::ios::binary);
    if (!in.is_open()) {
        const int error = errno;
        return {std::nullopt, "cannot be read" + (error ? " (" + std::generic_category().message(error) + ")"
                                                        : std::string())};
    }
    std::string text;
    std::array<char, 1 << 16> chunk;
    while (in) {
        in.read(chunk.data(), static_cast<std::streamsize>(chunk.size()));
        const auto got = static_cast<std::size_t>(in.gcount());
        if (text.size() + got > maxBytes)
            return {std::nullopt, "is larger than " + std::to_string(maxBytes) + " bytes; not read"};
        text.append(chunk.data(), got);
    }
    // The last short read sets the fail bit as well as the end bit, so only bad() tells a real
    // read error.
    if (in.bad()) return {std::nullopt, "cannot be read"};
    return {std::move(text), {}};
}

}  // namespace leap
