/*
 * Reads a whole file into memory under a size cap, and writes one back. A read checks the file's
 * kind, then its size, then opens it and collects it in chunks. Each failure leaves through
 * refused, so text is present exactly when the problem is None. Error texts are worded to follow
 * the path, which the caller puts in front.
 */
#include "platform/TextFile.h"

#include <array>
#include <cerrno>
#include <fstream>
#include <system_error>

namespace leap {

namespace {

using Problem = TextFileResult::Problem;

TextFileResult refused(Problem problem, std::string error) {
    return {std::nullopt, std::move(error), problem};
}

std::string kindOf(std::filesystem::file_type type) {
    using std::filesystem::file_type;
    switch (type) {
        case file_type::directory:
            return "a folder";
        case file_type::fifo:
            return "a named pipe";
        case file_type::block:
        case file_type::character:
            return "a device";
        case file_type::socket:
            return "a socket";
        default:
            return "not a regular file";
    }
}

std::string tooLarge(std::size_t maxBytes) {
    return "is larger than " + std::to_string(maxBytes) + " bytes; not read";
}

}  // namespace

TextFileResult TextFile::read(const std::filesystem::path& path, std::size_t maxBytes) {
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    // Must precede the test of ec, which may also be set for a missing path; Settings::load relies
    // on Missing being told apart.
    if (status.type() == std::filesystem::file_type::not_found)
        return refused(Problem::Missing, "cannot be read (" + std::generic_category().message(ENOENT) + ")");
    if (ec) return refused(Problem::NotAFile, "cannot be read (" + ec.message() + ")");
    if (!std::filesystem::is_regular_file(status))
        return refused(Problem::NotAFile, "cannot be read (" + kindOf(status.type()) + ")");
    // A failed size query is let through, because the loop below enforces the same cap. A file of
    // exactly maxBytes is accepted.
    if (const auto size = std::filesystem::file_size(path, ec); !ec && size > maxBytes)
        return refused(Problem::TooLarge, tooLarge(maxBytes));
    // Cleared so that an older error is not reported as the reason; if it stays zero, the message
    // gives none.
    errno = 0;
    std::ifstream in(path, std::ios::binary);
    if (!in.is_open()) {
        const int error = errno;
        return refused(
            Problem::Unreadable,
            "cannot be read" + (error ? " (" + std::generic_category().message(error) + ")" : std::string()));
    }
    // Still capped while reading: the file may grow after it was measured.
    std::string text;
    std::array<char, 1 << 16> chunk;
    // The last read comes up short and ends the loop, but its bytes are still appended: 70000
    // bytes arrive as 65536, then 4464.
    while (in) {
        in.read(chunk.data(), static_cast<std::streamsize>(chunk.size()));
        const auto got = static_cast<std::size_t>(in.gcount());
        if (text.size() + got > maxBytes) return refused(Problem::TooLarge, tooLarge(maxBytes));
        text.append(chunk.data(), got);
    }
    // Only bad is tested, since reaching the end sets the fail bit too.
    if (in.bad()) return refused(Problem::Unreadable, "cannot be read");
    return {std::move(text), {}, Problem::None};
}

bool TextFile::write(const std::filesystem::path& path, std::string_view text, std::string& error) {
    errno = 0;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    // Closing flushes the buffer, so a full disk may show only here; the result is tested
    // afterwards.
    out.close();
    if (!out.fail()) return true;
    error = errno ? std::generic_category().message(errno) : "not written";
    return false;
}

}  // namespace leap
