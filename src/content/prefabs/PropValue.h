#pragma once

#include <string>
#include <type_traits>

#include "content/levels/LevelFile.h"

// A prop of a placed object as the builder needs it; the fallback when the level file does
// not set it (the checker has already judged the values it does set).
template <class T>
T propValue(const ObjectSpec& spec, const char* name, T fallback) {
    auto it = spec.props.find(name);
    if (it == spec.props.end()) return fallback;
    if constexpr (std::is_same_v<T, bool>)
        return it->is_boolean() ? it->get<bool>() : fallback;
    else if constexpr (std::is_same_v<T, std::string>)
        return it->is_string() ? it->get<std::string>() : fallback;
    else
        return it->is_number() ? it->get<T>() : fallback;
}
