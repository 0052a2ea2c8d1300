/*
 * Looks up string settings in two layers. load() copies the optional file into a map once and
 * switches the environment layer on; get() then asks the environment afresh on each call and falls
 * back to the map. An empty value counts as not given in either layer, so the search goes on past
 * it.
 */
#include "platform/Settings.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/Json.h"
#include "platform/Log.h"

namespace leap {

Settings Settings::load(const std::optional<std::filesystem::path>& file, Log& log) {
    Settings s;
    s.m_environment = true;
    if (!file) return s;
    std::error_code ec;
    if (!std::filesystem::exists(*file, ec)) return s;
    std::ifstream in(*file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    Json doc = Json::parse(text.str(), nullptr, false);
    // An empty file ends here too, because empty text does not parse; the settings returned still
    // read the environment.
    if (!in || doc.is_discarded() || !doc.is_object()) {
        log.warning(file->string() + ": not a JSON object of settings; it is ignored");
        return s;
    }
    for (const auto& [name, value] : doc.items()) {
        if (!value.is_string()) {
            log.warning(file->string() + ": setting \"" + name + "\" is not a string; it is ignored");
            continue;
        }
        s.m_file[name] = value.get<std::string>();
    }
    return s;
}

std::optional<std::string> Settings::get(std::string_view name) const {
    if (m_environment) {
        // The copy supplies the terminating zero that getenv needs and a string_view may lack.
        if (const char* v = std::getenv(std::string(name).c_str()); v && *v) return std::string(v);
    }
    if (auto it = m_file.find(name); it != m_file.end() && !it->second.empty()) return it->second;
    return std::nullopt;
}

std::string Settings::get(std::string_view name, std::string_view fallback) const {
    return get(name).value_or(std::string(fallback));
}

}  // namespace leap
