/*
 * Looks a name up in two layers, the process environment and a map filled from a JSON file.
 * Trouble with that file becomes a log warning and never stops the load. The lookup by name alone
 * decides which layer wins; the fallback overload and choice both go through it, so they agree. In
 * either layer an empty value counts as not set.
 */
#include "platform/Settings.h"

#include <cstdlib>

#include "platform/Json.h"
#include "platform/JsonReader.h"
#include "platform/Log.h"
#include "platform/PreferenceStore.h"
#include "platform/TextCut.h"
#include "platform/TextFile.h"

namespace leap {

Settings Settings::load(const std::optional<std::filesystem::path>& file, Log& log) {
    Settings s;
    s.m_environment = true;
    if (!file) return s;
    // Held to the saved game's limits: it sits in the same folder and is read at every start.
    const TextFileResult read = TextFile::read(*file, PreferenceStore::kMaxFileBytes);
    // Tested before the text check, since a missing file has no text either and would otherwise be
    // warned about at each load.
    if (read.problem == TextFileResult::Problem::Missing) return s;
    if (!read.text) {
        log.warning(file->string() + ": " + read.error + "; its settings are not used");
        return s;
    }
    const JsonReadResult doc = JsonReader::read(*read.text, PreferenceStore::kJsonLimits);
    if (!doc.value || !doc.value->is_object()) {
        const std::string why =
            doc.value ? "" : " (" + doc.error + (doc.where.empty() ? "" : " at " + doc.where) + ")";
        log.warning(file->string() + ": not a JSON object of settings" + why + "; it is ignored");
        return s;
    }
    for (const auto& [name, value] : doc.value->items()) {
        if (!value.is_string()) {
            log.warning(file->string() + ": setting \"" + cutText(name) +
                        "\" is not a string; it is ignored");
            continue;
        }
        // A bad entry costs only itself; the string settings around it are still kept.
        s.m_file[name] = value.get<std::string>();
    }
    return s;
}

std::optional<std::string> Settings::get(std::string_view name) const {
    if (m_environment) {
        // getenv needs a terminated string, which a string_view does not promise, hence the copy.
        if (const char* v = std::getenv(std::string(name).c_str()); v && *v) return std::string(v);
    }
    if (auto it = m_file.find(name); it != m_file.end() && !it->second.empty()) return it->second;
    return std::nullopt;
}

std::string Settings::get(std::string_view name, std::string_view fallback) const {
    return get(name).value_or(std::string(fallback));
}

std::string Settings::choice(std::string_view name, std::initializer_list<std::string_view> words,
                             Log& log) const {
    // The list must hold at least one word, as the first is read unconditionally. Matching is
    // exact: with the words on and off, a value of Off matches neither and gives on.
    const std::string fallback(*words.begin());
    const std::optional<std::string> value = get(name);
    if (!value) return fallback;
    for (std::string_view word : words)
        if (*value == word) return *value;
    std::string list;
    for (std::string_view word : words) list += (list.empty() ? "" : ", ") + std::string(word);
    log.warning(std::string(name) + " is \"" + cutText(*value) + "\"; it takes " + list + "; using " +
                fallback);
    return fallback;
}

}  // namespace leap
