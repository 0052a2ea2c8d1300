#pragma once

#include <string>
#include <variant>
#include <vector>

#include "content/levels/LevelFile.h"
#include "content/prefabs/PrefabCatalog.h"
#include "content/prefabs/PropValue.h"

// One tunable field of a behaviour B, under the prop name a level file sets it by.
template <class B>
struct Tunable {
    const char* name;
    std::variant<float B::*, int B::*, bool B::*, std::string B::*> field;
    PropSpec spec;
};

template <class B>
void addProps(ObjectType& type, const std::vector<Tunable<B>>& tunables) {
    for (const Tunable<B>& t : tunables) type.props.emplace(t.name, t.spec);
}

// Level files are checked against the catalog before they are built, so a value present has
// its tunable's kind and range; a value of another kind is left alone.
template <class B>
void applyProps(B& behaviour, const ObjectSpec& spec, const std::vector<Tunable<B>>& tunables) {
    if (!spec.props.is_object()) return;
    for (const Tunable<B>& t : tunables) {
        const auto found = spec.props.find(t.name);
        if (found == spec.props.end()) continue;
        std::visit(
            [&](auto field) {
                using Field = std::remove_reference_t<decltype(behaviour.*field)>;
                if constexpr (std::is_same_v<Field, bool>) {
                    if (found->is_boolean()) behaviour.*field = found->template get<bool>();
                } else if constexpr (std::is_same_v<Field, std::string>) {
                    if (found->is_string()) behaviour.*field = found->template get<std::string>();
                } else {
                    if (found->is_number())
                        behaviour.*field = static_cast<Field>(found->template get<double>());
                }
            },
            t.field);
    }
}

// A marker's world position: where the file (or the type's default) put it.
inline leap::Vec2 markerOr(const ObjectSpec& spec, const ObjectType& type, const std::string& name) {
    if (auto it = spec.markers.find(name); it != spec.markers.end()) return it->second;
    auto d = type.markers.find(name);
    const leap::Vec2 offset = d == type.markers.end() ? leap::Vec2{}
                              : type.markerOffset     ? type.markerOffset(spec, name)
                                                      : d->second;
    return {spec.x + offset.x, spec.y + offset.y};
}
