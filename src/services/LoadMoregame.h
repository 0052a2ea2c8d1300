#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// One promoted game of the cross-promotion list.
struct Moregame {
    std::string Pkn;
    std::string Icon;
};

// The cross-promotion list: {"apps": [{"Pkn": "...", "Icon": "..."}, ...]}.
struct LoadMoregame {
    std::vector<Moregame> apps;

    // The list read from its JSON text, or nothing with `problem` saying what is wrong.
    static std::optional<LoadMoregame> parse(std::string_view text, std::string& problem);
};
