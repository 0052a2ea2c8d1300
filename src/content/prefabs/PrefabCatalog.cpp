/*
 * Keeps object types in a map by name, where adding a known name replaces its entry and looking up
 * an unknown one gives null.
 */
#include "content/prefabs/PrefabCatalog.h"

#include "content/levels/LevelLegend.h"

PrefabCatalog::PrefabCatalog() : m_legend(defaultLegend()) {}

void PrefabCatalog::add(ObjectType type) {
    // Copied out first, because moving type into the map takes its name along.
    std::string name = type.name;
    m_types.insert_or_assign(std::move(name), std::move(type));
}

const ObjectType* PrefabCatalog::find(std::string_view name) const {
    const auto found = m_types.find(name);
    return found == m_types.end() ? nullptr : &found->second;
}

std::vector<std::string> PrefabCatalog::typeNames() const {
    std::vector<std::string> names;
    names.reserve(m_types.size());
    for (const auto& entry : m_types) names.push_back(entry.first);
    return names;
}
