/*
 * Keeps integer and string preferences in two maps and mirrors them to one JSON file. Construction
 * with a path loads that file into local maps and adopts them only if the whole record is valid;
 * an unreadable file is renamed to a numbered sibling, or else saving is blocked. Setters and
 * deletes touch memory alone and raise a dirty flag, so nothing reaches the disk until a flush. A
 * flush builds the JSON, writes and syncs a temporary sibling, renames it over the real file and
 * syncs the folder. Failures go to the log as text, built from error strings that the helpers fill
 * in.
 */
#include "platform/PreferenceStore.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <system_error>

#include "platform/Json.h"
#include "platform/JsonReader.h"
#include "platform/Log.h"
#include "platform/TextCut.h"
#include "platform/TextFile.h"

#ifdef _WIN32
#include <cstdio>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace leap {

namespace {

// Written into each saved record and compared on load, so raising it makes existing files count as
// damaged unless readRecord also accepts the old number.
constexpr int kFormat = 1;
// Bounded so a folder full of old damaged copies cannot stall start-up.
constexpr int kMaxDamagedCopies = 1000;

// With a null log the line still goes out through a temporary Log, so callers need no check of
// their own.
void report(Log* log, const std::string& line) {
    if (log) {
        log->error(line);
    } else {
        Log fallback;
        fallback.error(line);
    }
}

std::string quoted(const std::string& key) {
    return "\"" + cutText(key) + "\"";
}

// Takes the errno value as an argument, so callers must pass it before another call can change it.
std::string systemError(int error) {
    return std::error_code(error, std::generic_category()).message();
}

// Empty when the text is a valid record; otherwise what is wrong with it.
std::string readRecord(const std::string& text, std::map<std::string, int, std::less<>>& ints,
                       std::map<std::string, std::string, std::less<>>& strings) {
    JsonReadResult read = JsonReader::read(text, PreferenceStore::kJsonLimits);
    if (!read.value) return read.error + (read.where.empty() ? "" : " at " + read.where);
    const Json& root = *read.value;
    if (!root.is_object()) return "not a JSON object";
    // Unknown fields are refused because flush writes only these three, so accepting a file with
    // others would drop them at the next save.
    for (const auto& [key, value] : root.items())
        if (key != "format" && key != "ints" && key != "strings") return "unexpected field " + quoted(key);
    const auto format = root.find("format");
    if (format == root.end()) return "no \"format\" field";
    // The integer test comes first, so 1.0 or "1" is refused even though it resembles the expected
    // number.
    if (!format->is_number_integer() || *format != kFormat)
        return "format is " + cutText(format->dump()) + ", expected " + std::to_string(kFormat);

    // Both sections are optional: a record holding only the format loads as an empty store.
    if (const auto found = root.find("ints"); found != root.end()) {
        if (!found->is_object()) return "\"ints\" is not an object";
        for (const auto& [key, value] : found->items()) {
            // Non-negative numbers may be stored as unsigned 64-bit, so they are compared in that
            // type: 18446744073709551615 read as signed would become -1 and pass. Negative values
            // take the signed branch. 3000000000 is above INT_MAX and is refused with the same
            // message as a fraction.
            const bool fits = value.is_number_integer() &&
                              (value.is_number_unsigned() ? value.get<std::uint64_t>() <= INT_MAX
                                                          : value.get<std::int64_t>() >= INT_MIN &&
                                                                value.get<std::int64_t>() <= INT_MAX);
            if (!fits) return "ints." + quoted(key) + " is not an integer";
            ints.emplace(key, value.get<int>());
        }
    }
    if (const auto found = root.find("strings"); found != root.end()) {
        if (!found->is_object()) return "\"strings\" is not an object";
        for (const auto& [key, value] : found->items()) {
            if (!value.is_string()) return "strings." + quoted(key) + " is not a string";
            // Works only because the integers were read first. A key lives in one map at a time, a
            // rule the setters keep as well.
            if (ints.count(key)) return "key " + quoted(key) + " is both an integer and a string";
            strings.emplace(key, value.get<std::string>());
        }
    }
    return {};
}

#ifdef _WIN32

// False with `taken` set means try another name; false with `error` filled means the move itself
// failed.
bool claimName(const fs::path& from, const fs::path& to, bool& taken, std::string& error) {
    std::error_code ec;
    // The name is tested first because rename would replace an existing file. symlink_status looks
    // at the link itself, so a dangling link also counts as taken.
    taken = fs::exists(fs::symlink_status(to, ec));
    if (taken) return false;
    fs::rename(from, to, ec);
    if (ec) error = ec.message();
    return !ec;
}

bool writeSynced(const fs::path& temp, const std::string& data, std::string& error) {
    std::FILE* f = _wfopen(temp.c_str(), L"wb");
    if (!f) {
        error = "cannot create " + temp.string();
        return false;
    }
    bool ok = std::fwrite(data.data(), 1, data.size(), f) == data.size() && std::fflush(f) == 0;
    // fclose stands on the left of && so that the handle is closed even when the write has already
    // failed.
    ok = std::fclose(f) == 0 && ok;
    if (!ok) error = "cannot write " + temp.string();
    return ok;
}

bool syncFolder(const fs::path&, std::string&) {
    return true;
}

#else

// Moves without ever replacing an existing file: link fails if the name is taken.
bool claimName(const fs::path& from, const fs::path& to, bool& taken, std::string& error) {
    taken = false;
    // The file briefly has both names, so an interruption between link and unlink loses neither.
    if (::link(from.c_str(), to.c_str()) == 0) {
        ::unlink(from.c_str());
        return true;
    }
    if (errno == EEXIST) {
        taken = true;
        return false;
    }
    // Some file systems (memory cards) have no hard links; check, then rename.
    std::error_code ec;
    if (fs::exists(fs::symlink_status(to, ec))) {
        taken = true;
        return false;
    }
    if (::rename(from.c_str(), to.c_str()) == 0) return true;
    error = systemError(errno);
    return false;
}

// write may accept only part of the data: if 4 of 10 bytes go out, the pointer moves by 4 and the
// loop sends the other 6. A signal interruption is retried, and on other failures errno is left
// for the caller to report.
bool writeAll(int fd, const std::string& data) {
    const char* p = data.data();
    std::size_t left = data.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

bool writeSynced(const fs::path& temp, const std::string& data, std::string& error) {
    // A leftover from an interrupted save is replaced, never appended to or followed.
    if (::unlink(temp.c_str()) != 0 && errno != ENOENT) {
        error = "cannot remove the old temporary file " + temp.string() + ": " + systemError(errno);
        return false;
    }
    // O_EXCL makes the open fail if something has taken the name since the unlink, including a
    // symbolic link.
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = "cannot create " + temp.string() + ": " + systemError(errno);
        return false;
    }
    bool ok = writeAll(fd, data);
    if (!ok) error = "cannot write " + temp.string() + ": " + systemError(errno);
    // The contents must be on disk before the rename; otherwise a crash could leave the final name
    // pointing at incomplete data.
    if (ok && ::fsync(fd) != 0) {
        ok = false;
        error = "cannot sync " + temp.string() + ": " + systemError(errno);
    }
    // A close failure is reported only if nothing failed earlier, so the first error is the one
    // kept.
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = "cannot close " + temp.string() + ": " + systemError(errno);
    }
    if (!ok) ::unlink(temp.c_str());
    return ok;
}

// Makes the rename itself durable.
bool syncFolder(const fs::path& folder, std::string& error) {
    // A bare file name has an empty parent path, which stands for the current directory.
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        error = "cannot open folder " + folder.string() + ": " + systemError(errno);
        return false;
    }
    // Some file systems cannot sync a folder; the rename is then as durable as they make it.
    const bool ok = ::fsync(fd) == 0 || errno == EINVAL;
    if (!ok) error = "cannot sync folder " + folder.string() + ": " + systemError(errno);
    ::close(fd);
    return ok;
}

#endif

// `replaced` tells whether the old file was already replaced when an error happened.
bool saveAtomically(const fs::path& file, const std::string& data, std::string& error, bool& replaced) {
    replaced = false;
    const fs::path folder = file.parent_path();
    if (!folder.empty()) {
        std::error_code ec;
        fs::create_directories(folder, ec);
        if (ec) {
            error = "cannot create folder " + folder.string() + ": " + ec.message();
            return false;
        }
    }
    // The temporary file sits in the same folder because a rename cannot cross file systems. +=
    // adds to the name itself, so "prefs.json" becomes "prefs.json.tmp".
    fs::path temp = file;
    temp += ".tmp";
    if (!writeSynced(temp, data, error)) return false;
    std::error_code ec;
    fs::rename(temp, file, ec);
    if (ec) {
        error = "cannot rename " + temp.string() + " to " + file.string() + ": " + ec.message();
        std::error_code ignored;
        fs::remove(temp, ignored);
        return false;
    }
    // Set before the folder sync, so a sync failure is reported as happening after the new
    // contents took the name.
    replaced = true;
    return syncFolder(folder, error);
}

}  // namespace

PreferenceStore::PreferenceStore(std::filesystem::path file, Log* log) : m_file(std::move(file)), m_log(log) {
    if (!m_file.empty()) load();
}

void PreferenceStore::load() {
    const TextFileResult file = TextFile::read(m_file, kMaxFileBytes);
    using Problem = TextFileResult::Problem;
    // A missing file is the normal first start: the store is empty and saving stays allowed.
    if (file.problem == Problem::Missing) return;
    if (file.problem == Problem::NotAFile) {
        // Not a saved game at all: nothing to move aside, and nothing may replace it.
        report(m_log, "Preferences file " + m_file.string() + " " + file.error +
                          "; starting from defaults and not saving over it");
        m_saveBlocked = true;
        return;
    }
    if (!file.text) {
        moveAside(file.error);
        return;
    }
    // Filled locally so that a record failing halfway leaves the members empty. The dirty flag
    // stays false after a load, so an unchanged store is not written back.
    std::map<std::string, int, std::less<>> ints;
    std::map<std::string, std::string, std::less<>> strings;
    std::string problem;
    try {
        problem = readRecord(*file.text, ints, strings);
    } catch (const std::exception& e) {
        // Whatever the reader did not foresee (memory, a value shape) still leaves the file aside.
        problem = std::string("cannot be read: ") + e.what();
    }
    if (!problem.empty()) {
        moveAside(problem);
        return;
    }
    m_ints = std::move(ints);
    m_strings = std::move(strings);
}

void PreferenceStore::moveAside(const std::string& problem) {
    std::string error;
    // Tries names in order: with ".damaged-1" and ".damaged-2" present, the third pass claims
    // ".damaged-3". A taken name leaves `error` empty and the loop goes on; a real failure fills
    // it and ends the loop.
    for (int n = 1; n <= kMaxDamagedCopies && error.empty(); ++n) {
        fs::path target = m_file;
        target += ".damaged-" + std::to_string(n);
        bool taken = false;
        if (claimName(m_file, target, taken, error)) {
            m_movedAside = target;
            report(m_log, "Preferences file " + m_file.string() + " is damaged (" + problem +
                              "); moved it to " + target.string() + " and starting from defaults");
            return;
        }
    }
    if (error.empty()) error = "no free name";
    report(m_log, "Preferences file " + m_file.string() + " is damaged (" + problem +
                      ") and could not be moved aside (" + error +
                      "); starting from defaults and not saving over it");
    m_saveBlocked = true;
}

bool PreferenceStore::hasKey(std::string_view key) const {
    return m_ints.find(key) != m_ints.end() || m_strings.find(key) != m_strings.end();
}

// A key stored as a string also yields the fallback; nothing is converted between the two kinds.
int PreferenceStore::getInt(std::string_view key, int fallback) const {
    const auto found = m_ints.find(key);
    return found == m_ints.end() ? fallback : found->second;
}

// Removes a string under the same key first, so the key changes kind instead of existing twice.
// Setting the value already held does not mark the store dirty, so the next flush can skip the
// disk.
void PreferenceStore::setInt(std::string_view key, int value) {
    if (const auto found = m_strings.find(key); found != m_strings.end()) {
        m_strings.erase(found);
        m_dirty = true;
    }
    const auto found = m_ints.find(key);
    if (found == m_ints.end()) {
        m_ints.emplace(std::string(key), value);
        m_dirty = true;
    } else if (found->second != value) {
        found->second = value;
        m_dirty = true;
    }
}

std::string PreferenceStore::getString(std::string_view key, std::string_view fallback) const {
    const auto found = m_strings.find(key);
    return found == m_strings.end() ? std::string(fallback) : found->second;
}

void PreferenceStore::setString(std::string_view key, std::string_view value) {
    if (const auto found = m_ints.find(key); found != m_ints.end()) {
        m_ints.erase(found);
        m_dirty = true;
    }
    const auto found = m_strings.find(key);
    if (found == m_strings.end()) {
        m_strings.emplace(std::string(key), std::string(value));
        m_dirty = true;
    } else if (found->second != value) {
        found->second = std::string(value);
        m_dirty = true;
    }
}

// Deleting an absent key leaves the dirty flag alone.
void PreferenceStore::deleteKey(std::string_view key) {
    if (const auto found = m_ints.find(key); found != m_ints.end()) {
        m_ints.erase(found);
        m_dirty = true;
    }
    if (const auto found = m_strings.find(key); found != m_strings.end()) {
        m_strings.erase(found);
        m_dirty = true;
    }
}

void PreferenceStore::deleteAll() {
    if (m_ints.empty() && m_strings.empty()) return;
    m_ints.clear();
    m_strings.clear();
    m_dirty = true;
}

// A store without a path, or without changes, reports success without writing or calling the hook.
// On failure the dirty flag stays set, so a later flush tries again.
bool PreferenceStore::flush() {
    if (m_file.empty() || !m_dirty) return true;
    if (m_saveBlocked) {
        report(m_log,
               "Preferences not saved: " + m_file.string() + " was unreadable at start and is kept as it is");
        return false;
    }
    Json root = Json::object();
    root["format"] = kFormat;
    root["ints"] = Json::object();
    root["strings"] = Json::object();
    for (const auto& [key, value] : m_ints) root["ints"][key] = value;
    for (const auto& [key, value] : m_strings) root["strings"][key] = value;
    std::string data;
    try {
        // dump throws before `data` is assigned, so the fallback starts clean. Replacement affects
        // only the saved text; the maps keep the original bytes until the next load.
        data = root.dump(1) + "\n";
    } catch (const Json::type_error&) {
        // Text that is not UTF-8 cannot go into JSON as it is; keep the rest of the record.
        report(m_log,
               "Preferences: a stored string is not valid UTF-8; saving it with replacement characters");
        data = root.dump(1, ' ', false, Json::error_handler_t::replace) + "\n";
    }
    std::string error;
    bool replaced = false;
    if (!saveAtomically(m_file, data, error, replaced)) {
        report(m_log, "Preferences not saved to " + m_file.string() + ": " + error +
                          (replaced ? "; will save again at the next flush" : "; the previous file is kept"));
        return false;
    }
    // Cleared before the hook runs, so the hook sees a saved store and any change it makes marks
    // the store dirty again.
    m_dirty = false;
    if (m_savedHook) m_savedHook();
    return true;
}

}  // namespace leap
