#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/JsonReader.h"

namespace leap {

class Log;

// Integers and strings by key, saved to one file. Saving is atomic: a temporary sibling is
// written and synced, renamed over the old file, and the folder synced, so a crash at any
// point leaves either the old or the new contents. A file that cannot be read is moved aside
// and reported; the store then starts empty and never overwrites it.
class PreferenceStore {
public:
    // A saved game is a few hundred bytes; anything near this is not one.
    static constexpr std::size_t kMaxFileBytes = 4 << 20;
    // The record is an object of two flat objects.
    static constexpr JsonLimits kJsonLimits{8, 256};

    // No path: the store lives in memory only (tests, tools).
    PreferenceStore() = default;
    PreferenceStore(std::filesystem::path file, Log* log);

    bool hasKey(std::string_view key) const;
    int getInt(std::string_view key, int fallback = 0) const;
    void setInt(std::string_view key, int value);
    std::string getString(std::string_view key, std::string_view fallback = {}) const;
    void setString(std::string_view key, std::string_view value);
    void deleteKey(std::string_view key);
    void deleteAll();

    // Saves if anything changed since the last save. False when the file could not be written
    // (reported to the log; the old file stays intact).
    bool flush();
    bool hasUnsavedChanges() const { return m_dirty; }
    // Called after each save that reached the file (a page starts its storage flush there).
    void setSavedHook(std::function<void()> hook) { m_savedHook = std::move(hook); }

    const std::filesystem::path& file() const { return m_file; }
    // Where a damaged file was moved, when that happened at load.
    const std::optional<std::filesystem::path>& movedAside() const { return m_movedAside; }

private:
    void load();
    void moveAside(const std::string& problem);

    std::filesystem::path m_file;
    Log* m_log = nullptr;
    std::map<std::string, int, std::less<>> m_ints;
    std::map<std::string, std::string, std::less<>> m_strings;
    bool m_dirty = false;
    std::optional<std::filesystem::path> m_movedAside;
    // Set when a damaged file could not be moved aside: saving would overwrite it.
    bool m_saveBlocked = false;
    std::function<void()> m_savedHook;
};

}  // namespace leap
