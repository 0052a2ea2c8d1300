#pragma once

#include <filesystem>
#include <initializer_list>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace leap {

class Log;

// Settings of the desktop build and its outside services (keys, addresses, class names):
// the environment first, then a settings file (a JSON object of names to strings) in the
// user's data folder. Nothing here is ever written to the log by value.
class Settings {
public:
    // Only the values given: tests and tools.
    Settings() = default;
    explicit Settings(std::map<std::string, std::string, std::less<>> values) : m_file(std::move(values)) {}
    // The environment, then `file` when it exists. A damaged file is reported and ignored.
    static Settings load(const std::optional<std::filesystem::path>& file, Log& log);

    std::optional<std::string> get(std::string_view name) const;
    std::string get(std::string_view name, std::string_view fallback) const;
    // A setting that takes one of `words`, the first being its default. Any other value is
    // warned about (quoted short) and the default used, so a stray value never stops a start.
    std::string choice(std::string_view name, std::initializer_list<std::string_view> words, Log& log) const;
    void set(std::string name, std::string value) { m_file[std::move(name)] = std::move(value); }

private:
    std::map<std::string, std::string, std::less<>> m_file;
    bool m_environment = false;
};

}  // namespace leap
