/*
 * Converts between a Tiled JSON map and the game's own level JSON, and writes the latter as text
 * in a fixed field order. Reading goes through MapReader, which checks the map's shape, then its
 * properties, tiles and objects; writing goes through MapWriter, which numbers the objects as it
 * flattens them. Both report into a shared Problems list, and a single entry there means no result
 * is returned. Hidden targets and markers are nested in their owner in a level but are separate
 * objects linked by id in a map. Tiled measures pixels downwards, levels measure cells upwards, so
 * both directions flip y.
 */
#include "content/levels/TiledMap.h"

#include <cctype>
#include <cmath>
#include <map>
#include <set>

using leap::Json;
using leap::OrderedJson;

namespace {

// The tileset has one tile per character in this range, so a tile's index is its character's
// distance from '!': '#' is index 2 and '~' is index 93.
constexpr char kFirstTileChar = '!';
constexpr char kLastTileChar = '~';
constexpr std::uint64_t kGidFlags = 0xF0000000u;  // flips and rotations
// A map's tile numbers are 32 bits, the flags above among them; anything larger is no tile.
constexpr std::uint64_t kMaxGid = 0xFFFFFFFFu;
// A first number within this bound leaves the four flag bits clear: 0x0FFFFFFF.
constexpr std::uint64_t kMaxFirstGid = kMaxGid & ~kGidFlags;
// Far beyond any level, small enough that a map cannot ask for a huge grid.
constexpr std::int64_t kMaxCells = 4'000'000;
// These two types exist only in the map. The reader turns them into the level's `player` entry and
// an owner's `markers`, and the writer does the reverse.
constexpr const char* kPlayerObject = "Player";
constexpr const char* kMarkerObject = "Marker";

// The level's fields kept as map properties, in the order the level files write them.
constexpr const char* kFieldOrder[] = {"format",    "number", "world",   "theme",
                                       "timeLimit", "music",  "isWater", "testRoom"};

// Keeps text from the map short in messages. 60 bytes pass whole; 61 or more become 57 and three
// dots, 60 again.
std::string cut(const std::string& text) {
    return text.size() > 60 ? text.substr(0, 57) + "..." : text;
}

// Collects problems under one file label. The reader and the writer hold it by reference and go on
// after most problems, so one run can report many; a list that is not empty is what makes them
// return nothing.
class Problems {
public:
    explicit Problems(std::string file) : m_file(std::move(file)) {}
    void add(std::string where, std::string what) {
        list.push_back({m_file, std::move(where), std::move(what)});
    }
    std::vector<LevelProblem> list;

private:
    std::string m_file;
};

// Gives null both for a missing key and for a value that is not an object, so callers can probe
// input of unknown shape. The pointer leads into the document, which has to outlive it.
const Json* field(const Json& object, const char* key) {
    if (!object.is_object()) return nullptr;
    const auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

// Missing, not a number and not finite all come back as nothing, so the caller needs a single
// test.
std::optional<double> number(const Json& object, const char* key) {
    const Json* v = field(object, key);
    if (!v || !v->is_number()) return std::nullopt;
    const double d = v->get<double>();
    return std::isfinite(d) ? std::optional<double>(d) : std::nullopt;
}

// Names an object the way its author sees it in the editor, for example: object id 7 "spring". An
// id or name that is missing or of the wrong kind is left out.
std::string objectLabel(const Json& object) {
    std::string label = "object";
    if (const Json* id = field(object, "id"); id && id->is_number_integer())
        label += " id " + std::to_string(id->get<std::int64_t>());
    if (const Json* name = field(object, "name");
        name && name->is_string() && !name->get<std::string>().empty())
        label += " \"" + cut(name->get<std::string>()) + "\"";
    return label;
}

// Tiled's "type" of an object; newer versions write it as "class".
std::string objectType(const Json& object) {
    // An empty "type" does not end the search, so a filled "class" beside it still counts.
    for (const char* key : {"type", "class"})
        if (const Json* t = field(object, key); t && t->is_string() && !t->get<std::string>().empty())
            return t->get<std::string>();
    return {};
}

// Custom properties as name -> value; object references keep their id.
std::map<std::string, Json> properties(const Json& owner, const std::string& where, Problems& problems) {
    std::map<std::string, Json> out;
    const Json* list = field(owner, "properties");
    if (!list) return out;
    if (!list->is_array()) {
        problems.add(where + " properties", "must be a list of properties");
        return out;
    }
    for (const Json& p : *list) {
        const Json* name = field(p, "name");
        const Json* value = field(p, "value");
        if (!name || !name->is_string() || !value) {
            problems.add(where + " properties", "a property without a name or a value");
            continue;
        }
        // When a name occurs twice the later value wins. The map also sorts the names, so the
        // result does not depend on their order in the file.
        out[name->get<std::string>()] = *value;
    }
    return out;
}

Json propertyOf(const std::string& name, const Json& value) {
    Json p;
    p["name"] = name;
    // The integer test has to come before the general number test, which whole numbers pass too: 2
    // is written as an int, 2.0 as a float. Lists, objects and nulls would fall through to
    // "string"; MapWriter's add reports those in props.
    if (value.is_boolean())
        p["type"] = "bool";
    else if (value.is_number_integer())
        p["type"] = "int";
    else if (value.is_number())
        p["type"] = "float";
    else
        p["type"] = "string";
    p["value"] = value;
    return p;
}

Json objectReference(const std::string& name, std::int64_t id) {
    return Json{{"name", name}, {"type", "object"}, {"value", id}};
}

// Brings both ways of naming a tileset to a bare file name that can be compared with
// kTiledTileset. An external source loses its folders, with either kind of slash; an embedded
// tileset has its name extended with ".tsj".
std::string tilesetName(const Json& tileset) {
    if (const Json* source = field(tileset, "source"); source && source->is_string()) {
        std::string s = source->get<std::string>();
        const auto slash = s.find_last_of("/\\");
        return slash == std::string::npos ? s : s.substr(slash + 1);
    }
    if (const Json* name = field(tileset, "name"); name && name->is_string())
        return name->get<std::string>() + ".tsj";
    return {};
}

// Reads one map into a level in the game's own form. An instance serves a single read, since the
// labels and the record of placed objects build up during it.
class MapReader {
public:
    MapReader(const Json& map, Problems& problems) : m_map(map), m_problems(problems) {}

    // One label per entry of the level's `objects`, in the same order. nameProblemsAsTheMap looks
    // them up by that index, so the two lists have to grow together.
    std::vector<std::string> labels;

    std::optional<Json> read() {
        // The shape comes first because the later steps rely on the stored width and height. After
        // that, each step runs even if the one before found problems, so the author gets them
        // together.
        if (!readShape()) return std::nullopt;
        Json level = Json::object();
        readProperties(level);
        readTiles(level);
        readObjects(level);
        if (!m_problems.list.empty()) return std::nullopt;
        return level;
    }

private:
    bool readShape() {
        const Json* orientation = field(m_map, "orientation");
        if (!orientation || *orientation != "orthogonal")
            m_problems.add("orientation", "the map must be orthogonal");
        if (const Json* infinite = field(m_map, "infinite"); infinite && *infinite == true)
            m_problems.add("infinite", "the map must have a fixed size (not infinite)");
        for (const char* key : {"tilewidth", "tileheight"})
            if (const Json* size = field(m_map, key); !size || *size != kTiledTileSize)
                m_problems.add(key, "tiles must be " + std::to_string(kTiledTileSize) + " pixels");
        const Json* w = field(m_map, "width");
        const Json* h = field(m_map, "height");
        if (!w || !h || !w->is_number_integer() || !h->is_number_integer() || *w < 1 || *h < 1) {
            m_problems.add("width", "the map needs a whole width and height of at least 1");
            return false;
        }
        m_width = w->get<std::int64_t>();
        m_height = h->get<std::int64_t>();
        // Dividing tests the cell count without forming a product that could overflow; the height
        // is at least 1 here. 4000 x 1000 is just allowed, since 4000 is not above 4,000,000 /
        // 1000, and 4001 x 1000 is refused.
        if (m_width > kMaxCells / m_height) {
            m_problems.add("width", "a map of " + std::to_string(m_width) + " x " + std::to_string(m_height) +
                                        " tiles is larger than any level");
            return false;
        }
        // Problems with the orientation, the infinite flag or the tile size take effect only here,
        // so they are reported along with the size check.
        return m_problems.list.empty();
    }

    // Map properties become top-level fields of the level. The legend is the exception: it travels
    // as JSON text inside a string property, as MapWriter stores it, and is parsed back here.
    void readProperties(Json& level) {
        for (auto& [name, value] : properties(m_map, "map", m_problems)) {
            if (name == "legend") {
                if (!value.is_string()) {
                    m_problems.add("map property legend", "must be a string holding a JSON object");
                    continue;
                }
                // Held to the level file's own limits: the text may nest as deep as it likes.
                leap::JsonReadResult legend =
                    leap::JsonReader::read(value.get<std::string>(), LevelLimits::kJson);
                if (!legend.value) {
                    m_problems.add("map property legend", legend.error);
                    continue;
                }
                level["legend"] = std::move(*legend.value);
            } else {
                // Unknown names pass through, so the level checker names them.
                level[name] = value;
            }
        }
        if (!level.contains("format")) level["format"] = 1;
    }

    // Finds the single tile layer and turns its numbers into rows of characters. A bad cell is
    // reported and skipped, so the rest of the grid is still checked.
    void readTiles(Json& level) {
        const Json* layers = field(m_map, "layers");
        if (!layers || !layers->is_array()) {
            m_problems.add("layers", "the map has no layers");
            return;
        }
        const Json* tileLayer = nullptr;
        for (const Json& layer : *layers) {
            if (field(layer, "type") && *field(layer, "type") == "tilelayer") {
                if (tileLayer) {
                    m_problems.add("layer \"" + cut(layer.value("name", std::string())) + "\"",
                                   "a second tile layer; the level's grid is one layer");
                    continue;
                }
                tileLayer = &layer;
            }
        }
        if (!tileLayer) {
            m_problems.add("layers", "the map has no tile layer");
            return;
        }
        // Read before the layer's data is checked, so a wrong tileset is reported even when the
        // data is refused too.
        const std::optional<std::uint64_t> firstGid = readTileset();
        const Json* data = field(*tileLayer, "data");
        // A layer without an encoding field holds a plain list of numbers, just as one marked
        // "csv" does.
        if (const Json* encoding = field(*tileLayer, "encoding"); encoding && *encoding != "csv") {
            m_problems.add("tile layer", "save the tile layer as CSV (it is " + cut(encoding->dump()) + ")");
            return;
        }
        // With the size matched here, the running index in the loops below stays inside the list.
        if (!data || !data->is_array() || static_cast<std::int64_t>(data->size()) != m_width * m_height) {
            m_problems.add("tile layer", "must hold width x height tiles");
            return;
        }
        Json rows = Json::array();
        std::size_t i = 0;
        for (std::int64_t r = 0; r < m_height; ++r) {
            std::string row(static_cast<std::size_t>(m_width), '.');
            // The index advances in the loop header, so a cell skipped with continue still moves
            // it on.
            for (std::int64_t c = 0; c < m_width; ++c, ++i) {
                const Json& gid = (*data)[i];
                const std::string where =
                    "tile layer row " + std::to_string(r + 1) + " col " + std::to_string(c + 1);
                if (!gid.is_number_unsigned() && !(gid.is_number_integer() && gid.get<std::int64_t>() >= 0)) {
                    m_problems.add(where, "not a tile number");
                    continue;
                }
                const auto value = gid.get<std::uint64_t>();
                // Number 0 means no tile; the cell keeps the '.' its row was filled with.
                if (value == 0) continue;
                // Has to precede the flag test, which looks only at bits within the lower 32.
                if (value > kMaxGid) {
                    m_problems.add(where, std::to_string(value) + " is not a tile number (at most " +
                                              std::to_string(kMaxGid) + ")");
                    continue;
                }
                if (value & kGidFlags) {
                    m_problems.add(where, "a flipped or turned tile; the game's tiles have one way up");
                    continue;
                }
                // The missing tileset has been reported once already; the cells are still checked
                // for bad numbers, but none can be turned into a character.
                if (!firstGid) continue;
                // Unsigned throughout: no tile number can wrap the difference.
                const std::uint64_t index = value - *firstGid;
                // A number below the first one wraps to a huge index, which the first comparison
                // catches. With a first number of 1, tile 3 has index 2 and becomes '#'; index 93
                // is the last one accepted.
                if (value < *firstGid || index > static_cast<std::uint64_t>(kLastTileChar - kFirstTileChar)) {
                    m_problems.add(where, "tile " + std::to_string(value) + " is not in the game's tileset");
                    continue;
                }
                row[static_cast<std::size_t>(c)] = static_cast<char>(kFirstTileChar + index);
            }
            rows.push_back(std::move(row));
        }
        level["tiles"] = std::move(rows);
    }

    // Returns the number the map gives to the tileset's first tile. Just one tileset is accepted,
    // so a single subtraction is enough to turn any tile number into an index.
    std::optional<std::uint64_t> readTileset() {
        const Json* tilesets = field(m_map, "tilesets");
        if (!tilesets || !tilesets->is_array() || tilesets->size() != 1) {
            m_problems.add("tilesets",
                           std::string("the map uses exactly one tileset, the game's ") + kTiledTileset);
            return std::nullopt;
        }
        const Json& tileset = tilesets->front();
        if (tilesetName(tileset) != kTiledTileset) {
            m_problems.add("tilesets", "the tileset must be the game's " + std::string(kTiledTileset) +
                                           ", not " + cut(tilesetName(tileset)));
            return std::nullopt;
        }
        const Json* first = field(tileset, "firstgid");
        if (!first || !first->is_number_integer() || *first < 1 || *first > kMaxFirstGid) {
            m_problems.add("tilesets", "the tileset has no firstgid (a whole number from 1 to " +
                                           std::to_string(kMaxFirstGid) + ")");
            return std::nullopt;
        }
        return first->get<std::uint64_t>();
    }

    // An object gathered from any layer. Its index in the `placed` list is its identity in byId,
    // markersOf, inside and m_placed, so that list is not reordered or cut once it is filled. The
    // pointer leads into the map.
    struct Placed {
        const Json* object;
        std::string type;
        std::map<std::string, Json> props;
    };

    // Works in three passes: gather the objects of all object layers, settle who is inside whom,
    // then write those left at the top. The first has to finish before the second, as an object
    // may refer to one listed later or in another layer.
    void readObjects(Json& level) {
        std::vector<Placed> placed;
        std::map<std::int64_t, std::size_t> byId;
        // A map without layers has its problem from readTiles already.
        const Json* layers = field(m_map, "layers");
        if (!layers || !layers->is_array()) return;
        for (const Json& layer : *layers) {
            if (!field(layer, "type") || *field(layer, "type") != "objectgroup") continue;
            const Json* objects = field(layer, "objects");
            if (!objects || !objects->is_array()) continue;
            for (const Json& object : *objects) {
                Placed p{&object, objectType(object), properties(object, objectLabel(object), m_problems)};
                // An object without a whole-number id is still placed but cannot be referred to.
                // If an id occurs twice, the later object takes it.
                if (const Json* id = field(object, "id"); id && id->is_number_integer())
                    byId[id->get<std::int64_t>()] = placed.size();
                placed.push_back(std::move(p));
            }
        }
        // Objects another one keeps hidden, and markers, are written inside their owner.
        std::set<std::size_t> inside;
        std::map<std::size_t, std::vector<std::size_t>> markersOf;
        // Follows an object reference to an index in `placed`. An absent property gives nothing
        // quietly; one that leads nowhere is reported, so entry can pass over the same reference
        // without repeating the problem.
        auto referenced = [&](const Placed& p, const char* name) -> std::optional<std::size_t> {
            const auto it = p.props.find(name);
            if (it == p.props.end()) return std::nullopt;
            const auto target =
                it->second.is_number_integer() ? byId.find(it->second.get<std::int64_t>()) : byId.end();
            if (target == byId.end()) {
                m_problems.add(objectLabel(*p.object) + " property " + name, "names no object of the map");
                return std::nullopt;
            }
            return target->second;
        };
        for (std::size_t i = 0; i < placed.size(); ++i) {
            if (placed[i].type == kMarkerObject) {
                if (auto owner = referenced(placed[i], "owner")) markersOf[*owner].push_back(i);
                inside.insert(i);
            } else if (auto target = referenced(placed[i], "target")) {
                // A target is left out of the top-level list because its owner's entry contains
                // it; without this it would be placed twice, once hidden and once in the open.
                inside.insert(*target);
            }
        }
        Json objects = Json::array();
        for (std::size_t i = 0; i < placed.size(); ++i) {
            if (inside.contains(i)) continue;
            if (placed[i].type == kPlayerObject) {
                if (level.contains("player")) {
                    m_problems.add(objectLabel(*placed[i].object), "a second Player object");
                    continue;
                }
                Json player = entry(placed, i, markersOf, byId, 0);
                // The type only marked the object as the player within the map; the level's
                // `player` entry carries none.
                player.erase("type");
                level["player"] = std::move(player);
                continue;
            }
            objects.push_back(entry(placed, i, markersOf, byId, 0));
            // Added right after the entry itself, and not for the player, so the label's index
            // matches the entry's.
            labels.push_back(objectLabel(*placed[i].object) + " (" + cut(placed[i].type) + ")");
        }
        level["objects"] = std::move(objects);
        reportUnplaced(placed, inside);
    }

    // Objects kept hidden only by objects they keep hidden in turn (a trigger targeting itself,
    // two targeting each other) would never be placed: refused, rather than lost.
    void reportUnplaced(const std::vector<Placed>& placed, const std::set<std::size_t>& inside) {
        if (m_tooDeep) return;  // a chain cut short leaves its end unplaced; that has its line
        std::vector<std::size_t> unplaced;
        // Whatever is inside another object but was never written belongs to no chain that starts
        // at the top. If A targets B and B targets A, both are inside, the top-level pass skips
        // both, and one problem is reported with a count of 2.
        for (std::size_t i : inside)
            if (placed[i].type != kMarkerObject && !m_placed.contains(i)) unplaced.push_back(i);
        if (unplaced.empty()) return;
        m_problems.add(
            objectLabel(*placed[unplaced.front()].object),
            "its target leads back to it (a cycle of targets), so it would never be placed" +
                (unplaced.size() > 1 ? "; " + std::to_string(unplaced.size()) + " objects are in such cycles"
                                     : std::string()));
    }

    Json entry(const std::vector<Placed>& placed, std::size_t i,
               const std::map<std::size_t, std::vector<std::size_t>>& markersOf,
               const std::map<std::int64_t, std::size_t>& byId, int depth) {
        const Placed& p = placed[i];
        const std::string label = objectLabel(*p.object);
        // Recorded at every depth, which is how reportUnplaced tells a hidden object with an owner
        // in the level from one that is lost in a cycle.
        m_placed.insert(i);
        Json e;
        if (p.type.empty()) m_problems.add(label, "has no type (its class names the level-file type)");
        e["type"] = p.type;
        const auto [x, y] = position(*p.object, label);
        e["x"] = x;
        e["y"] = y;
        Json props = Json::object();
        // The target becomes a field of its own below, so it is kept out of the props. The others
        // pass through unfiltered, for the level checker to judge.
        for (const auto& [name, value] : p.props)
            if (name != "target") props[name] = value;
        e["props"] = std::move(props);
        if (const auto it = markersOf.find(i); it != markersOf.end()) {
            Json markers = Json::object();
            for (std::size_t m : it->second) {
                const auto [mx, my] = position(*placed[m].object, objectLabel(*placed[m].object));
                // The marker's object name is its key, so of two markers with one name under the
                // same owner the later one stays.
                markers[placed[m].object->value("name", std::string())] = Json::array({mx, my});
            }
            e["markers"] = std::move(markers);
        }
        if (const auto t = p.props.find("target"); t != p.props.end() && t->second.is_number_integer()) {
            const auto target = byId.find(t->second.get<std::int64_t>());
            if (target != byId.end()) {
                // A chain of hidden objects each keeping the next is as deep as the map makes it.
                if (depth >= 16 || target->second == i) {
                    // The top entry has depth 0 and depth 16 is the last one written, so a chain
                    // holds at most 17 objects. The limit also ends the recursion when a chain
                    // runs into a cycle further down.
                    m_problems.add(label, "targets nest deeper than a level holds");
                    m_tooDeep = true;
                } else {
                    // An object named as target by two others is written into both, each with its
                    // own copy.
                    e["target"] = entry(placed, target->second, markersOf, byId, depth + 1);
                }
            }
        }
        return e;
    }

    // Point objects stand where they are put; rectangles by their centre.
    std::pair<double, double> position(const Json& object, const std::string& label) {
        const auto px = number(object, "x");
        const auto py = number(object, "y");
        if (!px || !py) {
            m_problems.add(label, "has no position");
            return {0, 0};
        }
        const double w = number(object, "width").value_or(0);
        const double h = number(object, "height").value_or(0);
        // Half the size is added in pixels, before the division and the flip. An object one tile
        // wide and high at pixel 0, 0 of a map 10 rows high lands at x 0.5, y 9.5.
        const double x = (*px + w / 2) / kTiledTileSize;
        const double y = static_cast<double>(m_height) - (*py + h / 2) / kTiledTileSize;
        return {x, y};
    }

    const Json& m_map;
    Problems& m_problems;
    std::int64_t m_width = 0;
    std::int64_t m_height = 0;
    std::set<std::size_t> m_placed;  // objects written into the level, at the top or inside another
    // Set when a chain is cut, which leaves objects unplaced without their being in a cycle;
    // reportUnplaced then stays silent.
    bool m_tooDeep = false;
};

// Writes a level as a Tiled map with one tile layer and one object layer. It expects a level of
// the proper form: `tiles` has to be there, with at least one row, and hold strings of one width.
class MapWriter {
public:
    MapWriter(const Json& level, Problems& problems) : m_level(level), m_problems(problems) {}

    std::optional<Json> write(const std::string& tilesetSource) {
        const Json& tiles = m_level.at("tiles");
        // Set before any object is added, because point needs the height to flip y.
        m_height = static_cast<std::int64_t>(tiles.size());
        const std::int64_t width =
            static_cast<std::int64_t>(tiles.front().get_ref<const std::string&>().size());

        Json data = Json::array();
        for (std::size_t r = 0; r < tiles.size(); ++r) {
            const std::string& row = tiles[r].get_ref<const std::string&>();
            for (std::size_t c = 0; c < row.size(); ++c) {
                const char ch = row[c];
                // An empty cell is written as 0, which the reader turns back into '.'.
                if (ch == '.') {
                    data.push_back(0);
                } else if (ch >= kFirstTileChar && ch <= kLastTileChar) {
                    // The leading 1 is the tileset's first number, written further down; the two
                    // have to agree. '#' becomes 1 + 2 = 3.
                    data.push_back(1 + (ch - kFirstTileChar));
                } else {
                    m_problems.add("tiles row " + std::to_string(r + 1) + " col " + std::to_string(c + 1),
                                   "a character a tileset cannot hold");
                }
            }
        }

        Json props = Json::array();
        for (const char* key : kFieldOrder)
            if (const Json* v = field(m_level, key)) props.push_back(propertyOf(key, *v));
        // Stored as JSON text in a string property, which readProperties parses back into the
        // legend.
        if (const Json* legend = field(m_level, "legend"))
            props.push_back(propertyOf("legend", legend->dump()));

        Json objects = Json::array();
        if (const Json* list = field(m_level, "objects"))
            for (const Json& e : *list) add(e, objects);
        if (const Json* player = field(m_level, "player")) {
            // Works on a copy, so that the map-only type can be set without changing the caller's
            // level.
            Json p = *player;
            p["type"] = kPlayerObject;
            add(p, objects);
        }

        Json map;
        map["type"] = "map";
        map["version"] = "1.8";
        map["orientation"] = "orthogonal";
        map["renderorder"] = "right-down";
        map["infinite"] = false;
        map["width"] = width;
        map["height"] = m_height;
        map["tilewidth"] = kTiledTileSize;
        map["tileheight"] = kTiledTileSize;
        map["properties"] = std::move(props);
        map["tilesets"] = Json::array({{{"firstgid", 1}, {"source", tilesetSource}}});
        map["layers"] = Json::array({
            {{"id", 1},
             {"name", "tiles"},
             {"type", "tilelayer"},
             {"x", 0},
             {"y", 0},
             {"width", width},
             {"height", m_height},
             {"opacity", 1},
             {"visible", true},
             {"data", std::move(data)}},
            {{"id", 2},
             {"name", "objects"},
             {"type", "objectgroup"},
             {"x", 0},
             {"y", 0},
             {"opacity", 1},
             {"visible", true},
             {"draworder", "index"},
             {"objects", std::move(objects)}},
        });
        map["nextlayerid"] = 3;
        // One past the last id handed out, so it can be read only after all the objects have been
        // added.
        map["nextobjectid"] = m_nextId;
        // Checked last, so that bad tiles and bad props are reported in the same run.
        if (!m_problems.list.empty()) return std::nullopt;
        return map;
    }

private:
    // Returns the id given to the entry; the object it keeps hidden and its markers follow it.
    std::int64_t add(const Json& e, Json& objects) {
        // The id is taken before the target and markers get theirs: the first entry, with a target
        // and one marker, has id 1, its target 2 and the marker 3.
        const std::int64_t id = m_nextId++;
        Json properties = Json::array();
        if (const Json* props = field(e, "props"); props && props->is_object())
            for (const auto& [name, value] : props->items()) {
                // The value is still added after the report; that does no harm, since write
                // returns nothing once a problem is listed.
                if (value.is_structured() || value.is_null())
                    m_problems.add("props." + name, "a map property holds a number, a flag or a text only");
                properties.push_back(propertyOf(name, value));
            }
        // The position is kept as an index, not a reference: adding the target and markers grows
        // the list and may move its elements. The properties are attached at the end, when the
        // target's id is known.
        const std::size_t at = objects.size();
        objects.push_back(
            point(id, "", e.value("type", std::string()), e.value("x", 0.0), e.value("y", 0.0)));
        if (const Json* target = field(e, "target"))
            properties.push_back(objectReference("target", add(*target, objects)));
        if (const Json* markers = field(e, "markers"); markers && markers->is_object())
            for (const auto& [name, where] : markers->items()) {
                Json marker = point(m_nextId++, name, kMarkerObject, where.at(0).get<double>(),
                                    where.at(1).get<double>());
                // The link points from the marker to its owner, the opposite way to a target, and
                // is what the reader collects into markersOf.
                marker["properties"] = Json::array({objectReference("owner", id)});
                objects.push_back(std::move(marker));
            }
        if (!properties.empty()) objects[at]["properties"] = std::move(properties);
        return id;
    }

    // The inverse of MapReader's position: cells become pixels and y is flipped. With width and
    // height 0 the reader adds no half size, so the point comes back to the same place.
    Json point(std::int64_t id, const std::string& name, const std::string& type, double x, double y) const {
        return {{"id", id},
                {"name", name},
                {"type", type},
                {"point", true},
                {"x", x * kTiledTileSize},
                {"y", (static_cast<double>(m_height) - y) * kTiledTileSize},
                {"width", 0},
                {"height", 0},
                {"rotation", 0},
                {"visible", true}};
    }

    const Json& m_level;
    Problems& m_problems;
    std::int64_t m_height = 0;
    std::int64_t m_nextId = 1;
};

}  // namespace

bool isTiledMap(const Json& root) {
    const Json* type = field(root, "type");
    return type && *type == "map";
}

// Returns either a level or the problems that prevented it, together with the labels needed to
// rename problems the level checker finds later.
TiledConversion levelFromTiled(const Json& map, const std::string& fileLabel) {
    Problems problems(fileLabel);
    TiledConversion out;
    MapReader reader(map, problems);
    try {
        out.level = reader.read();
    } catch (const std::exception& e) {
        // A value of a shape the reader does not expect where it reads a name or a number.
        out.level.reset();
        // The place is left empty because the exception does not say where it arose. Problems
        // found before it stay in the list.
        problems.add("", std::string("cannot be read as a map: ") + e.what());
    }
    out.problems = std::move(problems.list);
    out.objectLabels = std::move(reader.labels);
    return out;
}

// Unlike levelFromTiled this catches nothing, so a level of the wrong form, such as one without
// `tiles`, throws through to the caller.
TiledConversion tiledFromLevel(const Json& level, const std::string& tilesetSource,
                               const std::string& fileLabel) {
    Problems problems(fileLabel);
    TiledConversion out;
    out.level = MapWriter(level, problems).write(tilesetSource);
    out.problems = std::move(problems.list);
    return out;
}

namespace {

// An object entry with its fields in the order authors read them; every entry has props.
OrderedJson orderedEntry(const Json& e) {
    // The ordered type keeps keys as they are inserted, so the sequence of these statements is the
    // layout in the file.
    OrderedJson out;
    for (const char* key : {"type", "x", "y"})
        if (e.contains(key)) out[key] = e.at(key);
    out["props"] = e.contains("props") ? OrderedJson(e.at("props")) : OrderedJson::object();
    if (e.contains("markers")) out["markers"] = e.at("markers");
    if (e.contains("target")) out["target"] = orderedEntry(e.at("target"));
    // Fields not handled above follow at the end, so a key this function does not know is kept
    // rather than lost.
    for (const auto& [key, value] : e.items())
        if (!out.contains(key)) out[key] = value;
    return out;
}

}  // namespace

// Rewrites places given by the level checker into terms of the map: "objects[2].props.MoveSpeed"
// takes the third label in place of "objects[2]" and keeps the rest. Other places, such as tiles,
// stay as they are.
void nameProblemsAsTheMap(std::vector<LevelProblem>& problems, const std::vector<std::string>& objectLabels) {
    for (LevelProblem& p : problems) {
        if (p.where.starts_with("objects[")) {
            const auto close = p.where.find(']');
            std::size_t index = 0;
            // "objects[" is 8 characters long, so a closing bracket beyond position 8 means there
            // is at least one character between the brackets.
            bool digits = close != std::string::npos && close > 8;
            for (std::size_t i = 8; digits && i < close; ++i) {
                digits = std::isdigit(static_cast<unsigned char>(p.where[i]));
                index = index * 10 + static_cast<std::size_t>(p.where[i] - '0');
            }
            // An index without a label leaves the place as it was.
            if (digits && index < objectLabels.size())
                p.where = objectLabels[index] + p.where.substr(close + 1);
        } else if (p.where.starts_with("player")) {
            // Cuts the 6 letters of "player" and keeps what follows: "player.x" becomes "the
            // Player object.x".
            p.where = "the Player object" + p.where.substr(6);
        }
    }
}

// Writes the fields in a fixed order whatever order they came in, so that the same level gives the
// same text.
std::string writeLevelJson(const Json& level) {
    OrderedJson ordered;
    for (const char* key : kFieldOrder)
        if (level.contains(key)) ordered[key] = level.at(key);
    if (level.contains("tiles")) ordered["tiles"] = level.at("tiles");
    if (level.contains("legend") && !level.at("legend").empty()) ordered["legend"] = level.at("legend");
    // Written even when the level has no objects; an empty legend, by contrast, is left out.
    ordered["objects"] = OrderedJson::array();
    if (level.contains("objects") && level.at("objects").is_array())
        for (const Json& e : level.at("objects")) ordered["objects"].push_back(orderedEntry(e));
    if (level.contains("player")) {
        OrderedJson player = orderedEntry(level.at("player"));
        player.erase("type");
        ordered["player"] = std::move(player);
    }
    // Remaining top-level fields go last. The legend is excluded by name, or an empty one dropped
    // above would come back here.
    for (const auto& [key, value] : level.items())
        if (!ordered.contains(key) && key != "legend") ordered[key] = value;
    return ordered.dump(2) + "\n";
}
