/*
 * Turns the text of a level into a LevelData, or into a list of problems that say where the text
 * is wrong. loadLevelFile reads the file and hands the text to parseLevel, which has it parsed,
 * converted first if it is a Tiled map, and checked by checkLevelJson. There one Checker walks the
 * JSON, filling the level and noting problems as it goes, and a crowding check follows only if it
 * found none. A level is returned only when the problem list is empty. Inside the Checker the
 * order counts: the grid sets the bounds for positions, and the legend decides what the tile
 * characters mean.
 */
#include "content/levels/LevelFile.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <limits>
#include <string_view>

#include "content/levels/LevelCrowding.h"
#include "content/levels/LevelLegend.h"
#include "content/levels/TiledMap.h"
#include "content/prefabs/PrefabCatalog.h"
#include "platform/TextCut.h"
#include "platform/TextFile.h"

using leap::Json;
using Limits = LevelLimits;

namespace {

constexpr int kFormat = 1;
constexpr int kMaxLevel = 60;
constexpr int kMaxTimeLimit = 349;  // GameSecAllowed stays below 350
// Tracks are numbered from 0, so "music" may be 0 to 5.
constexpr int kTrackCount = 6;
constexpr std::string_view kWorlds[] = {"green", "ice", "desert"};
constexpr std::string_view kThemes[] = {"overworld", "underground", "castle", "water"};
// A top-level key missing from this list is reported as unknown, so a new field has to be added
// here as well as read in check().
constexpr std::string_view kTopFields[] = {"format",  "number", "world",  "theme",   "timeLimit", "music",
                                           "isWater", "tiles",  "legend", "objects", "player",    "testRoom"};

// A value as the author wrote it, short enough for one line.
std::string show(const Json& value) {
    // The replace handler puts a substitute character where a string holds invalid UTF-8; with the
    // default strict handler dump would throw while a message is being built.
    return leap::cutText(value.dump(-1, ' ', false, Json::error_handler_t::replace));
}

// Printable ASCII is quoted and other bytes are shown in hexadecimal, so a space becomes "byte
// 0x20" and not a pair of quotes around nothing visible. The cast to unsigned keeps the shift from
// indexing kHex with a negative number for bytes from 0x80 up.
std::string showChar(char c) {
    const auto u = static_cast<unsigned char>(c);
    if (u >= 0x21 && u < 0x7f) return std::string("'") + c + "'";
    static constexpr char kHex[] = "0123456789abcdef";
    return std::string("byte 0x") + kHex[u >> 4] + kHex[u & 15];
}

// Whole numbers lose the ".0" that dump gives a double: 200.0 is shown as "200", while 2.5 stays
// "2.5".
std::string showNumber(double v) {
    std::string text = Json(v).dump();
    if (text.size() > 2 && text.ends_with(".0")) text.resize(text.size() - 2);
    return text;
}

// The integer test has to come before the general one, since is_number is also true for integers.
std::string kindOf(const Json& value) {
    if (value.is_number_integer()) return "an integer";
    if (value.is_number()) return "a number";
    if (value.is_string()) return "a string";
    if (value.is_boolean()) return "a boolean";
    if (value.is_array()) return "an array";
    if (value.is_object()) return "an object";
    return "null";
}

template <std::size_t N>
std::string listOf(const std::string_view (&names)[N]) {
    std::string text;
    for (auto name : names) text += (text.empty() ? "" : ", ") + std::string(name);
    return text;
}

template <std::size_t N>
bool oneOf(std::string_view name, const std::string_view (&names)[N]) {
    for (auto n : names)
        if (n == name) return true;
    return false;
}

// Messages count rows and columns from 1, the code from 0: cell(0, 4) gives "tiles row 1 col 5".
std::string cell(int row, int col) {
    return "tiles row " + std::to_string(row + 1) + " col " + std::to_string(col + 1);
}

// Walks a parsed level, collecting every problem rather than stopping at the first.
class Checker {
public:
    Checker(std::string file, const PrefabCatalog& catalog) : m_file(std::move(file)), m_catalog(catalog) {}

    // Counting the list alone is enough, because m_unlisted grows only once the list is full. Ask
    // before takeProblems, which moves the list out.
    bool ok() const { return m_problems.empty(); }

    // Problems past kMaxProblems are counted but not stored, so a file that is wrong throughout
    // cannot grow the list without end.
    void problem(std::string where, std::string what) {
        if (m_problems.size() < Limits::kMaxProblems)
            m_problems.push_back({m_file, std::move(where), std::move(what)});
        else
            ++m_unlisted;
    }

    // The closing "and N more problems" line is added on top of the cap, so the result can hold
    // kMaxProblems + 1 entries. This is the last call to make on a checker, as its list is given
    // away.
    std::vector<LevelProblem> takeProblems() {
        if (m_unlisted > 0)
            m_problems.push_back({m_file, "", "and " + std::to_string(m_unlisted) + " more problems"});
        m_unlisted = 0;
        return std::move(m_problems);
    }

    // The steps depend on each other. readLegend must run before readTileObjects, which looks each
    // character up in the legend, and readTileObjects before readPlayer, which has to know whether
    // a start tile was found. Failed fields leave fallback values in the returned level, so it may
    // be used only when ok() is true.
    LevelData check(const Json& root) {
        LevelData level;
        if (!root.is_object()) {
            problem("", "must be a JSON object, not " + kindOf(root));
            return level;
        }
        for (const auto& [key, value] : root.items())
            if (!oneOf(key, kTopFields)) problem(key, "unknown field");

        if (auto format = requiredInt(root, "format"); format && *format != kFormat)
            problem("format", "format " + std::to_string(*format) + " is not supported (expected " +
                                  std::to_string(kFormat) + ")");
        level.number = intInRange(root, "number", 1, kMaxLevel);
        level.world = choice(root, "world", kWorlds);
        level.theme = choice(root, "theme", kThemes);
        level.timeLimit = intInRange(root, "timeLimit", 1, kMaxTimeLimit);
        level.music = intInRange(root, "music", 0, kTrackCount - 1);
        if (const Json* isWater = required(root, "isWater")) {
            if (isWater->is_boolean())
                level.isWater = isWater->get<bool>();
            else
                problem("isWater", "must be true or false, not " + kindOf(*isWater));
        }
        // Unlike isWater, testRoom may be left out, and the level then keeps the default of that
        // field.
        if (auto it = root.find("testRoom"); it != root.end()) {
            if (it->is_boolean())
                level.testRoom = it->get<bool>();
            else
                problem("testRoom", "must be true or false, not " + kindOf(*it));
        }

        const bool gridOk = readTiles(root, level);
        // Without a usable grid, positions are still held to the largest level there can be.
        const double width = gridOk ? level.width() : Limits::kMaxWidth;
        const double height = gridOk ? level.height() : Limits::kMaxHeight;
        // Has to be set before a coordinate is checked: m_bounds starts as all zeros, and inLevel
        // would then accept nothing but 0. A grid 200 columns wide lets x run from -kMargin to 200
        // + kMargin.
        m_bounds = {-Limits::kMargin, width + Limits::kMargin, -Limits::kMargin, height + Limits::kMargin};
        readLegend(root, level);
        std::vector<ObjectSpec> tileObjects = readTileObjects(level);
        readObjects(root, level);
        // The tile objects are read first but stored after the entries. In an accepted level,
        // entry i of "objects" therefore sits at index i of level.objects, with the tile objects
        // behind, row by row from the top.
        level.objects.insert(level.objects.end(), std::make_move_iterator(tileObjects.begin()),
                             std::make_move_iterator(tileObjects.end()));
        // Entries and tiles are each held to kMaxObjects on their own, so together they could
        // reach twice that; this holds the sum to the same limit.
        if (level.objects.size() > static_cast<std::size_t>(Limits::kMaxObjects))
            problem("objects", std::to_string(level.objects.size()) +
                                   " objects placed by entries and tiles (at most " +
                                   std::to_string(Limits::kMaxObjects) + ")");
        readPlayer(root, level, gridOk);
        return level;
    }

private:
    // The pointer leads into `object` and is valid only as long as that JSON lives. A key that is
    // present with the value null counts as found, so the caller reports it as a wrong type and
    // not as missing.
    const Json* required(const Json& object, const char* key, const std::string& prefix = {}) {
        const auto found = object.find(key);
        if (found == object.end()) {
            problem(prefix + key, "required field is missing");
            return nullptr;
        }
        return &*found;
    }

    // Unsigned values above the signed 64-bit maximum are held at that maximum. Converted
    // directly, 18446744073709551615 would turn into -1, whereas the held value stays large and
    // fails an upper limit. A number written as 3.0 is not an integer here and is refused.
    std::optional<std::int64_t> integer(const Json& value, const std::string& where) {
        if (value.is_number_unsigned()) {
            const auto u = value.get<std::uint64_t>();
            return u > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())
                       ? std::numeric_limits<std::int64_t>::max()
                       : static_cast<std::int64_t>(u);
        }
        if (value.is_number_integer()) return value.get<std::int64_t>();
        problem(where, "must be an integer, not " + kindOf(value));
        return std::nullopt;
    }

    std::optional<std::int64_t> requiredInt(const Json& object, const char* key) {
        const Json* value = required(object, key);
        return value ? integer(*value, key) : std::nullopt;
    }

    // Returns `lo` when the field is missing, of the wrong type or out of range, after the problem
    // has been noted. The comparison is made in 64 bits before narrowing: 4294967297 cast to a
    // 32-bit int first would become 1 and pass as level number 1.
    int intInRange(const Json& object, const char* key, int lo, int hi) {
        const auto value = requiredInt(object, key);
        if (!value) return lo;
        if (*value < lo || *value > hi) {
            problem(key,
                    std::to_string(*value) + " is outside " + std::to_string(lo) + ".." + std::to_string(hi));
            return lo;
        }
        return static_cast<int>(*value);
    }

    // A missing, mistyped or unlisted value gives an empty string, with the problem already noted.
    template <std::size_t N>
    std::string choice(const Json& object, const char* key, const std::string_view (&names)[N]) {
        const Json* value = required(object, key);
        if (!value) return {};
        if (!value->is_string()) {
            problem(key, "must be a string, not " + kindOf(*value));
            return {};
        }
        const auto& text = value->get_ref<const std::string&>();
        if (!oneOf(text, names)) {
            problem(key, show(*value) + " is not one of " + listOf(names));
            return {};
        }
        return text;
    }

    // Where a position may stand: the tile grid and a margin around it.
    struct Bounds {
        double xMin, xMax, yMin, yMax;
    };

    // Axis::None would fall through to the y range, so callers must rule it out first, as
    // checkProp does.
    std::pair<double, double> range(PropSpec::Axis axis) const {
        return axis == PropSpec::Axis::X ? std::pair{m_bounds.xMin, m_bounds.xMax}
                                         : std::pair{m_bounds.yMin, m_bounds.yMax};
    }

    static std::string showRange(std::pair<double, double> r) {
        return showNumber(r.first) + ".." + showNumber(r.second);
    }

    // Both ends of the range are allowed. The answer depends on m_bounds, so it means something
    // only after check() has set them.
    bool inLevel(double v, PropSpec::Axis axis) const {
        const auto [lo, hi] = range(axis);
        return std::isfinite(v) && v >= lo && v <= hi;
    }

    // A coordinate of the level: a finite number within the grid and its margin, so it stays
    // a finite float the physics can place.
    std::optional<double> coordinate(const Json& object, const char* key, const std::string& prefix,
                                     PropSpec::Axis axis) {
        // An empty result means the problem is already noted; callers can put 0 in its place and
        // carry on looking for more.
        const Json* value = required(object, key, prefix);
        if (!value) return std::nullopt;
        if (!value->is_number()) {
            problem(prefix + key, "must be a number, not " + kindOf(*value));
            return std::nullopt;
        }
        const double v = value->get<double>();
        if (!inLevel(v, axis)) {
            problem(prefix + key, show(*value) + " is outside the level (" + showRange(range(axis)) + ")");
            return std::nullopt;
        }
        return v;
    }

    // False when the grid has no usable shape (positions cannot be checked against it).
    bool readTiles(const Json& root, LevelData& level) {
        const Json* tiles = required(root, "tiles");
        if (!tiles) return false;
        if (!tiles->is_array()) {
            problem("tiles", "must be an array of strings, not " + kindOf(*tiles));
            return false;
        }
        if (tiles->empty()) {
            problem("tiles", "must have at least one row");
            return false;
        }
        if (tiles->size() > static_cast<std::size_t>(Limits::kMaxHeight)) {
            problem("tiles", std::to_string(tiles->size()) + " rows (at most " +
                                 std::to_string(Limits::kMaxHeight) + ")");
            return false;
        }
        // From here on a bad row only clears `ok` and the loop goes on, so one pass reports the
        // other bad rows too. The exception is a first row that is too wide, which ends the
        // reading.
        bool ok = true;
        std::optional<std::size_t> width;  // of the first row that is a string
        std::size_t widthRow = 0;
        for (std::size_t r = 0; r < tiles->size(); ++r) {
            const Json& row = (*tiles)[r];
            const std::string where = "tiles row " + std::to_string(r + 1);
            if (!row.is_string()) {
                problem(where, "must be a string, not " + kindOf(row));
                // An empty string stands in for the bad row, so later rows keep their index and
                // messages about their cells name the right row.
                level.tiles.emplace_back();
                ok = false;
                continue;
            }
            level.tiles.push_back(row.get<std::string>());
            const std::size_t size = level.tiles.back().size();
            // The first string row sets the width for the rest, and only it is held to kMaxWidth.
            // A later row either has the same width or is reported as different, so it needs no
            // limit of its own.
            if (!width) {
                width = size;
                widthRow = r;
                if (size == 0) {
                    problem(where, "is empty");
                    ok = false;
                } else if (size > static_cast<std::size_t>(Limits::kMaxWidth)) {
                    problem(where, std::to_string(size) + " characters (at most " +
                                       std::to_string(Limits::kMaxWidth) + ")");
                    return false;
                }
            } else if (size != *width) {
                problem(where, "row " + std::to_string(r + 1) + " has " + std::to_string(size) +
                                   " characters, row " + std::to_string(widthRow + 1) + " has " +
                                   std::to_string(*width));
                ok = false;
            }
        }
        // Width and height can each be within their limits while their product is not, so the
        // number of cells has a limit of its own. It is tested only on an even grid, where one
        // width speaks for all rows.
        if (ok && width && *width * tiles->size() > static_cast<std::size_t>(Limits::kMaxCells)) {
            problem("tiles", std::to_string(*width) + " x " + std::to_string(tiles->size()) +
                                 " cells (at most " + std::to_string(Limits::kMaxCells) + ")");
            // readTileObjects runs even after a failed grid; with the rows cleared it has no cells
            // to walk.
            level.tiles.clear();
            return false;
        }
        return ok;
    }

    // A legend name may be a tile kind, which stays part of the grid, the player start, or a type
    // in the catalogue. readTileObjects tells the same three apart in the same order, so a new
    // sort of name has to be added in both places.
    bool knownLegendName(const std::string& name) const {
        return tileKindNamed(name) || name == kPlayerStart || m_catalog.find(name);
    }

    void readLegend(const Json& root, LevelData& level) {
        // The catalogue's legend is the starting point and the level's own entries replace it one
        // character at a time. A refused entry leaves the earlier meaning of its character in
        // place.
        level.legend = m_catalog.legend();
        const auto found = root.find("legend");
        if (found == root.end()) return;
        if (!found->is_object()) {
            problem("legend", "must be an object, not " + kindOf(*found));
            return;
        }
        for (const auto& [key, value] : found->items()) {
            const std::string where = "legend." + key;
            // size() counts bytes, and the tiles are read byte by byte too. A character outside
            // ASCII takes two or more bytes in UTF-8 and is refused as a key.
            if (key.size() != 1) {
                problem(where, "a legend key must be a single character");
                continue;
            }
            if (!value.is_string()) {
                problem(where, "must be a type name, not " + kindOf(value));
                continue;
            }
            const auto& name = value.get_ref<const std::string&>();
            if (name == kPlayerType) {
                problem(where, std::string(kPlayerType) + " is placed only by the \"player\" entry");
                continue;
            }
            if (!knownLegendName(name)) {
                problem(where, "type " + leap::cutText(name) + " is not available");
                continue;
            }
            level.legend[key[0]] = name;
        }
    }

    // Problems of one prop value against what its type allows.
    void checkProp(const Json& value, const PropSpec& spec, const std::string& where) {
        using Kind = PropSpec::Kind;
        // Bool and String are settled by type alone and return; Int and Float break out to share
        // the range check below. A Float prop accepts 3 as well as 3.0, but an Int prop refuses
        // 3.0.
        switch (spec.kind) {
            case Kind::Bool:
                if (!value.is_boolean()) problem(where, "must be true or false, not " + kindOf(value));
                return;
            case Kind::String:
                if (!value.is_string()) problem(where, "must be a string, not " + kindOf(value));
                return;
            case Kind::Int:
                if (!value.is_number_integer()) {
                    problem(where, "must be an integer, not " + kindOf(value));
                    return;
                }
                break;
            case Kind::Float:
                if (!value.is_number()) {
                    problem(where, "must be a number, not " + kindOf(value));
                    return;
                }
                break;
        }
        const double v = value.get<double>();
        // A prop with an axis is a position in the level, so it is held to the grid and its
        // margin, and the min and max of its spec are not consulted.
        if (spec.axis != PropSpec::Axis::None) {
            if (!inLevel(v, spec.axis))
                problem(where, show(value) + " is outside the level (" + showRange(range(spec.axis)) + ")");
            return;
        }
        if (!std::isfinite(v) || v < spec.min || v > spec.max)
            problem(where, show(value) + " is outside " + showRange({spec.min, spec.max}));
    }

    // `type` may be null, as when readPlayer finds no player type in the catalogue; each prop
    // given is then reported as unknown.
    void readProps(const Json& owner, const ObjectType* type, const std::string& typeName,
                   const std::string& prefix, ObjectSpec& spec) {
        const auto found = owner.find("props");
        if (found == owner.end()) return;
        if (!found->is_object()) {
            problem(prefix + "props", "must be an object, not " + kindOf(*found));
            return;
        }
        for (const auto& [key, value] : found->items()) {
            const std::string where = prefix + "props." + key;
            const PropSpec* prop = nullptr;
            if (type)
                if (const auto it = type->props.find(key); it != type->props.end()) prop = &it->second;
            if (!prop) {
                problem(where, "unknown prop for " + typeName);
                continue;
            }
            checkProp(value, *prop, where);
        }
        // The object is copied whole, even when some of its props were just reported. That does no
        // harm, because a level with a noted problem is not handed out.
        spec.props = *found;
    }

    void unknownFields(const Json& object, const std::vector<std::string_view>& known,
                       const std::string& prefix) {
        for (const auto& [key, value] : object.items()) {
            bool isKnown = false;
            for (auto k : known) isKnown = isKnown || k == key;
            if (!isKnown) problem(prefix + key, "unknown field");
        }
    }

    void readObjects(const Json& root, LevelData& level) {
        const auto found = root.find("objects");
        if (found == root.end()) return;
        if (!found->is_array()) {
            problem("objects", "must be an array, not " + kindOf(*found));
            return;
        }
        // Too long a list is refused before a single entry is read, which bounds both the work and
        // the number of messages.
        if (found->size() > static_cast<std::size_t>(Limits::kMaxObjects)) {
            problem("objects", std::to_string(found->size()) + " entries (at most " +
                                   std::to_string(Limits::kMaxObjects) + ")");
            return;
        }
        for (std::size_t i = 0; i < found->size(); ++i) {
            const Json& entry = (*found)[i];
            // Entries are named by their index from 0, unlike tile rows and columns, which count
            // from 1. The prefix grows with nesting: a bad x in the target of the third entry is
            // reported at "objects[2].target.x".
            const std::string name = "objects[" + std::to_string(i) + "]";
            if (!entry.is_object()) {
                problem(name, "must be an object, not " + kindOf(entry));
                continue;
            }
            level.objects.push_back(readEntry(entry, name + "."));
        }
    }

    // One placed object: type, position, props, and the target of a type that takes one.
    ObjectSpec readEntry(const Json& entry, const std::string& prefix) {
        ObjectSpec spec;
        const ObjectType* type = nullptr;
        if (const Json* typeName = required(entry, "type", prefix)) {
            if (!typeName->is_string()) {
                problem(prefix + "type", "must be a string, not " + kindOf(*typeName));
            } else {
                spec.type = typeName->get<std::string>();
                type = m_catalog.find(spec.type);
                if (spec.type == kPlayerType) {
                    problem(prefix + "type",
                            std::string(kPlayerType) + " is placed only by the \"player\" entry");
                    // Forgetting the type skips its props and markers, so a misplaced player is
                    // not followed by complaints about them.
                    type = nullptr;
                } else if (!type) {
                    problem(prefix + "type", "unknown type " + show(*typeName));
                }
            }
        }
        // "target" and "markers" are known fields only for types that take them; on other types
        // unknownFields reports them.
        const bool takesTarget = type && type->attachTarget;
        const bool takesMarkers = type && !type->markers.empty();
        std::vector<std::string_view> known{"type", "x", "y", "props"};
        if (takesTarget) known.push_back("target");
        if (takesMarkers) known.push_back("markers");
        unknownFields(entry, known, prefix);
        const auto x = coordinate(entry, "x", prefix, PropSpec::Axis::X);
        const auto y = coordinate(entry, "y", prefix, PropSpec::Axis::Y);
        spec.x = static_cast<float>(x.value_or(0));
        spec.y = static_cast<float>(y.value_or(0));
        // Props of an unknown type cannot be judged; the type's problem says enough.
        if (type) readProps(entry, type, spec.type, prefix, spec);
        // Has to come after the position and props are stored: default markers are worked out from
        // spec.x and spec.y, and markerOffset is handed the whole spec.
        if (type) readMarkers(entry, *type, prefix, spec);
        if (const auto target = entry.find("target"); takesTarget && target != entry.end()) {
            if (target->is_object()) {
                // The target goes through this same function, so it is checked as strictly as its
                // owner and may carry a target of its own if its type takes one. A missing target
                // is not a problem; spec.target just stays unset.
                spec.target = std::make_shared<ObjectSpec>(readEntry(*target, prefix + "target."));
            } else {
                problem(prefix + "target", "must be an object, not " + kindOf(*target));
            }
        }
        return spec;
    }

    // `"markers": {"Position1": [x, y], ...}`: world positions of the type's named points.
    void readMarkers(const Json& entry, const ObjectType& type, const std::string& prefix, ObjectSpec& spec) {
        // Defaults go in first and the file then overrides single markers, so an entry may name
        // only the ones it wants to move.
        placeDefaultMarkers(type, spec);
        const auto found = entry.find("markers");
        if (found == entry.end() || type.markers.empty()) return;
        if (!found->is_object()) {
            problem(prefix + "markers", "must be an object of marker name -> [x, y], not " + kindOf(*found));
            return;
        }
        for (const auto& [name, value] : found->items()) {
            const std::string where = prefix + "markers." + name;
            if (!type.markers.contains(name)) {
                std::string names;
                for (const auto& m : type.markers) names += (names.empty() ? "" : ", ") + m.first;
                problem(where, "unknown marker for " + type.name + " (it has " + names + ")");
                continue;
            }
            // The array and size tests must come before value[0] and value[1], since indexing a
            // const array past its end is undefined.
            if (!value.is_array() || value.size() != 2 || !value[0].is_number() || !value[1].is_number()) {
                problem(where, "must be [x, y], not " + show(value));
                continue;
            }
            const double mx = value[0].get<double>();
            const double my = value[1].get<double>();
            if (!inLevel(mx, PropSpec::Axis::X) || !inLevel(my, PropSpec::Axis::Y)) {
                problem(where, show(value) + " is outside the level (x " +
                                   showRange(range(PropSpec::Axis::X)) + ", y " +
                                   showRange(range(PropSpec::Axis::Y)) + ")");
                continue;
            }
            // The file gives a marker as a position in the level, not as an offset from its
            // object: [15, 3] puts it at x 15 wherever the object stands.
            spec.markers[name] = {static_cast<float>(mx), static_cast<float>(my)};
        }
    }

    // Fills in each marker the type has, using markerOffset where the type provides it and the
    // fixed offset otherwise. An object at (10.5, 4.5) with an offset of (2, -1) gets its marker
    // at (12.5, 3.5).
    static void placeDefaultMarkers(const ObjectType& type, ObjectSpec& spec) {
        for (const auto& [name, fixed] : type.markers) {
            const leap::Vec2 offset = type.markerOffset ? type.markerOffset(spec, name) : fixed;
            spec.markers[name] = {spec.x + offset.x, spec.y + offset.y};
        }
    }

    // The objects the tile characters spawn; also marks the player start cell.
    std::vector<ObjectSpec> readTileObjects(LevelData& level) {
        std::vector<ObjectSpec> objects;
        struct Seen {
            int row, col, count;
        };
        // Bad characters are gathered by character, not by cell, so one wrong letter used in a
        // hundred cells makes one message and does not use up the problem list.
        std::map<char, Seen> unknown;
        std::map<char, Seen> unavailable;
        std::size_t tooMany = 0;
        const int height = level.height();
        std::optional<std::pair<int, int>> start;
        for (int r = 0; r < height; ++r) {
            const std::string& row = level.tiles[r];
            for (int c = 0; c < static_cast<int>(row.size()); ++c) {
                const char ch = row[c];
                const auto entry = level.legend.find(ch);
                if (entry == level.legend.end()) {
                    // try_emplace stores a Seen only the first time a character is met, so row and
                    // col stay those of its first cell while the count goes up with each one.
                    unknown.try_emplace(ch, Seen{r, c, 0}).first->second.count++;
                    continue;
                }
                const std::string& name = entry->second;
                if (tileKindNamed(name)) continue;
                if (name == kPlayerStart) {
                    if (start)
                        problem(cell(r, c), "a second player start " + showChar(ch) + " (the first is at " +
                                                cell(start->first, start->second) + ")");
                    else
                        start = {r, c};
                    continue;
                }
                const ObjectType* type = m_catalog.find(name);
                if (!type) {
                    // The level's own legend entries have passed knownLegendName, so a name that
                    // ends up here comes from the catalogue's legend. It is reported only when a
                    // level really uses the character.
                    unavailable.try_emplace(ch, Seen{r, c, 0}).first->second.count++;
                    continue;
                }
                // Past the cap the objects are only counted; the check below reports them.
                if (objects.size() >= static_cast<std::size_t>(Limits::kMaxObjects)) {
                    ++tooMany;
                    continue;
                }
                ObjectSpec spec;
                spec.type = name;
                // Rows run down from the top of the grid while y runs up, and the half puts the
                // object in the middle of its cell. In a grid of 14 rows, row 13 col 0 gives (0.5,
                // 0.5) and row 0 gives y 13.5.
                spec.x = static_cast<float>(c) + 0.5f;
                spec.y = static_cast<float>(height - 1 - r) + 0.5f;
                spec.row = r;
                spec.col = c;
                placeDefaultMarkers(*type, spec);
                objects.push_back(std::move(spec));
            }
        }
        if (tooMany > 0)
            problem("tiles", std::to_string(objects.size() + tooMany) + " objects placed by tiles (at most " +
                                 std::to_string(Limits::kMaxObjects) + ")");
        // Empty for a single cell, where the place in the message already says it all. For more, a
        // message ends like "unknown character '?' (4 cells; the first is here)".
        const auto cells = [](int count) {
            return count > 1 ? std::to_string(count) + " cells; the first is here" : std::string();
        };
        for (const auto& [ch, seen] : unknown) {
            const std::string count = cells(seen.count);
            problem(cell(seen.row, seen.col),
                    "unknown character " + showChar(ch) + (count.empty() ? "" : " (" + count + ")"));
        }
        for (const auto& [ch, seen] : unavailable) {
            const std::string count = cells(seen.count);
            // The character was found in the legend when it was gathered, so the [] here looks up
            // an existing entry and adds none.
            problem(cell(seen.row, seen.col), "type " + level.legend[ch] + " is not available (character " +
                                                  showChar(ch) + (count.empty() ? "" : ", " + count) + ")");
        }
        // Only the first start tile counts. hasPlayer tells readPlayer that a start exists, and
        // the stored row and col let it name the cell if the file also has a "player" entry.
        if (start) {
            level.hasPlayer = true;
            level.player.type = std::string(kPlayerType);
            level.player.x = static_cast<float>(start->second) + 0.5f;
            level.player.y = static_cast<float>(height - 1 - start->first) + 0.5f;
            level.player.row = start->first;
            level.player.col = start->second;
        }
        return objects;
    }

    // Exactly one source may give the start: a tile or the "player" entry. Neither and both are
    // reported, and with both the entry is not looked at further.
    void readPlayer(const Json& root, LevelData& level, bool gridOk) {
        const auto found = root.find("player");
        if (found == root.end()) {
            if (!level.hasPlayer) problem("player", "required field is missing (and no player start tile)");
            return;
        }
        if (level.hasPlayer) {
            problem("player", "the player start is given both here and as a tile at " +
                                  cell(level.player.row, level.player.col));
            return;
        }
        if (!found->is_object()) {
            problem("player", "must be an object, not " + kindOf(*found));
            return;
        }
        unknownFields(*found, {"x", "y", "props"}, "player.");
        const auto x = coordinate(*found, "x", "player.", PropSpec::Axis::X);
        const auto y = coordinate(*found, "y", "player.", PropSpec::Axis::Y);
        // The player is held to the grid itself, without the margin other positions are allowed.
        // The edges count as inside: with 200 columns, x = 200 passes and 200.5 is reported.
        // Without a usable grid only the wider check in coordinate applies.
        if (gridOk && x && (*x < 0 || *x > level.width()))
            problem("player.x",
                    showNumber(*x) + " is outside the tile grid (0.." + std::to_string(level.width()) + ")");
        if (gridOk && y && (*y < 0 || *y > level.height()))
            problem("player.y",
                    showNumber(*y) + " is outside the tile grid (0.." + std::to_string(level.height()) + ")");
        level.player.type = std::string(kPlayerType);
        level.player.x = static_cast<float>(x.value_or(0));
        level.player.y = static_cast<float>(y.value_or(0));
        readProps(*found, m_catalog.find(kPlayerType), std::string(kPlayerType), "player.", level.player);
        level.hasPlayer = true;
    }

    std::string m_file;
    // Held by reference, so the catalogue must outlive the checker.
    const PrefabCatalog& m_catalog;
    std::vector<LevelProblem> m_problems;
    std::size_t m_unlisted = 0;
    Bounds m_bounds{};
};

}  // namespace

// Cells outside the grid and characters absent from the legend count as not solid, so callers may
// probe past the edges. Row 0 is the top row. The lookup relies on the rows being equally long,
// which readTiles makes sure of for an accepted level.
bool LevelData::solidAt(int row, int col) const {
    if (row < 0 || row >= height() || col < 0 || col >= width()) return false;
    const auto it = legend.find(tiles[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)]);
    return it != legend.end() && isSolidTileKind(it->second);
}

// A problem of the file as a whole has an empty `where` and is written "file: what", without a
// doubled colon.
std::string formatProblem(const LevelProblem& problem) {
    if (problem.where.empty()) return problem.file + ": " + problem.what;
    return problem.file + ": " + problem.where + ": " + problem.what;
}

namespace {

// FNV-1a, 64 bits, in hexadecimal.
std::string fingerprintOf(const std::string& text) {
    std::uint64_t h = 0xcbf29ce484222325ull;
    // The bytes must be taken as unsigned: a negative char would be sign-extended and flip the
    // upper bits of the hash, giving another result where char is signed. The multiplication is
    // meant to wrap at 64 bits.
    for (unsigned char c : text) {
        h ^= c;
        h *= 0x100000001b3ull;
    }
    // Sixteen digits and the terminator. Leading zeros are kept, so the text has the same length
    // for any hash.
    char buffer[17];
    std::snprintf(buffer, sizeof buffer, "%016llx", static_cast<unsigned long long>(h));
    return buffer;
}

LevelLoadResult parseLevelText(const std::string& text, std::string fileLabel, const PrefabCatalog& catalog);

}  // namespace

// The fingerprint is taken from the raw text, so a change in spacing alone alters it, and for a
// Tiled map it is that of the map, not of the level converted from it. A level obtained straight
// from checkLevelJson has not been through this step.
LevelLoadResult parseLevel(const std::string& text, std::string fileLabel, const PrefabCatalog& catalog) {
    LevelLoadResult result = parseLevelText(text, std::move(fileLabel), catalog);
    if (result.level) result.level->fingerprint = fingerprintOf(text);
    return result;
}

namespace {

LevelLoadResult parseLevelText(const std::string& text, std::string fileLabel, const PrefabCatalog& catalog) {
    LevelLoadResult result;
    leap::JsonReadResult read = leap::JsonReader::read(text, Limits::kJson);
    if (!read.value) {
        result.problems.push_back({std::move(fileLabel), std::move(read.where), std::move(read.error)});
        return result;
    }
    const Json& root = *read.value;
    // A map saved by Tiled is read as the level it holds, and its problems named as the map
    // names its objects.
    if (isTiledMap(root)) {
        // The label is passed here without a move because checkLevelJson still needs it.
        TiledConversion map = levelFromTiled(root, fileLabel);
        if (!map.level) {
            result.problems = std::move(map.problems);
            return result;
        }
        result = checkLevelJson(*map.level, std::move(fileLabel), catalog);
        // The checker names places in the converted level, such as "objects[3].x", which mean
        // nothing to someone editing the map, so they are renamed by the labels the conversion
        // kept.
        nameProblemsAsTheMap(result.problems, map.objectLabels);
        return result;
    }
    return checkLevelJson(root, std::move(fileLabel), catalog);
}

}  // namespace

LevelLoadResult checkLevelJson(const Json& root, std::string fileLabel, const PrefabCatalog& catalog) {
    LevelLoadResult result;
    try {
        // The label is copied, not moved, because the crowding check and the handler below still
        // use it.
        Checker checker(fileLabel, catalog);
        LevelData level = checker.check(root);
        if (checker.ok()) {
            // A level crowded past what the physics can pair up is refused before it is built.
            result.problems = crowdingProblems(level, fileLabel);
            // The level is set only here, so a result holds either a level or the reasons why
            // there is none.
            if (result.problems.empty()) result.level = std::move(level);
        } else {
            result.problems = checker.takeProblems();
        }
    } catch (const std::exception& e) {
        // A value shape the checks above did not foresee; report it rather than crash.
        result.problems.push_back({std::move(fileLabel), "", std::string("cannot be checked: ") + e.what()});
    }
    return result;
}

LevelLoadResult loadLevelFile(const std::filesystem::path& path, const PrefabCatalog& catalog,
                              std::string* text) {
    std::string label = path.string();
    leap::TextFileResult file = leap::TextFile::read(path, Limits::kMaxFileBytes);
    if (!file.text) {
        LevelLoadResult result{std::nullopt, {{std::move(label), "", file.error}}};
        // Tells a file that could not be read apart from one that was read but holds a bad level.
        result.unreadable = true;
        return result;
    }
    LevelLoadResult result = parseLevel(*file.text, std::move(label), catalog);
    // Moved out only after parseLevel is done with it. The caller gets the text even when the
    // level has problems, but `text` is left untouched when the file could not be read.
    if (text) *text = std::move(*file.text);
    return result;
}
