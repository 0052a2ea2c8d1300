#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Math.h"

namespace leap {
class GameObject;
class Scene;
}  // namespace leap

struct ObjectSpec;

// What a level file may set on one tunable of an object type.
// Every number is checked as a double against its range, so the range must fit the field the
// value lands in (a float, an int) and stay finite.
struct PropSpec {
    enum class Kind { Float, Int, Bool, String };
    // A world coordinate: its range is the level's own extent (and margin), not min..max.
    enum class Axis { None, X, Y };
    Kind kind = Kind::Float;
    double min = 0;  // numbers only, both ends allowed
    double max = 0;
    Axis axis = Axis::None;

    static PropSpec floatRange(double lo, double hi) { return {Kind::Float, lo, hi}; }
    static PropSpec intRange(double lo, double hi) { return {Kind::Int, lo, hi}; }
    static PropSpec boolean() { return {Kind::Bool, 0, 0}; }
    static PropSpec text() { return {Kind::String, 0, 0}; }
    static PropSpec positionX() { return {Kind::Float, 0, 0, Axis::X}; }
    static PropSpec positionY() { return {Kind::Float, 0, 0, Axis::Y}; }
};

// An object type a level file may name: its tunables and the function that builds it.
struct ObjectType {
    std::string name;
    std::map<std::string, PropSpec, std::less<>> props;
    std::function<leap::GameObject&(leap::Scene&, const ObjectSpec&)> build;
    // Set for types that take a `target` object: hands them the target once both are built.
    std::function<void(leap::GameObject& self, leap::GameObject& target)> attachTarget;
    // The named points the type's motion uses (turning points, heights), each with where it
    // stands, relative to the object, when the level file's `markers` does not place it.
    std::map<std::string, leap::Vec2, std::less<>> markers;
    // Set for types where a marker's default place depends on the entry's props: it replaces
    // the place `markers` gives.
    std::function<leap::Vec2(const ObjectSpec& entry, const std::string& marker)> markerOffset = {};
    // A finish flag or a boss: what ends a level as won. The level checker wants one.
    bool endsLevel = false;
    // Set for types that know their own reach: the highest world y the piece touches (else the
    // top of its cell and of its markers' cells).
    std::function<float(const ObjectSpec&)> topOf = {};
    // Set for types that add to the level's coin count: how many this entry adds.
    std::function<int(const ObjectSpec&)> coinsHeld = {};
};

// The object types level files may name, and the characters of the tile grid. Built by the
// caller (the game registers its types, tests register their own) and passed in.
class PrefabCatalog {
public:
    PrefabCatalog();

    // Replaces a type of the same name.
    void add(ObjectType type);
    const ObjectType* find(std::string_view name) const;
    std::vector<std::string> typeNames() const;

    // Character -> type name (or tile kind) used when a level has no legend entry for it.
    const std::map<char, std::string>& legend() const { return m_legend; }
    void setLegend(char c, std::string typeName) { m_legend[c] = std::move(typeName); }

private:
    std::map<std::string, ObjectType, std::less<>> m_types;
    std::map<char, std::string> m_legend;
};
