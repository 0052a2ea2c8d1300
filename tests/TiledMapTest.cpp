/*
 * Tests the conversion between the game's level JSON and Tiled maps, both through the library
 * functions and through the command line. Good levels are sent through a map and back and must
 * return unchanged; damaged maps must be refused with a message that uses the map's own ids, rows
 * and columns. The damaged ones all start from smallMap(), which each case changes in one way
 * before parseLevel() sees it. Conversions return an optional level together with a list of
 * problems, so tests check the level before they dereference it and print the problems through
 * describe().
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "RunLeapling.h"
#include "content/GameContent.h"
#include "content/levels/LevelFile.h"
#include "content/levels/TiledAssets.h"
#include "content/levels/TiledMap.h"

namespace fs = std::filesystem;
using leap::Json;

namespace {

std::string readText(const fs::path& p) {
    // Binary mode keeps line ends as they are on disk, which matters because some tests compare
    // files byte for byte.
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

Json readJson(const fs::path& p) {
    return Json::parse(readText(p));
}

const fs::path kTests = LEAP_TEST_DIR;
const fs::path kAssets = LEAP_ASSET_DIR;

std::string describe(const std::vector<LevelProblem>& problems) {
    std::string text;
    for (const auto& p : problems) text += formatProblem(p) + "\n";
    return text;
}

// A small map in the shape Tiled writes, for the bad cases to change.
Json smallMap() {
    // The bad cases reach into this map by position: layer 0 is the tiles, layer 1 the objects,
    // and object 1 there is the Monster with MoveSpeed as its first property. Reordering anything
    // here would change what they damage. Tiles run row by row, so with a width of 4 the first
    // four zeros are the empty top row and the four 3s the bottom row.
    return Json::parse(R"({
      "type": "map", "orientation": "orthogonal", "infinite": false, "width": 4, "height": 2,
      "tilewidth": 16, "tileheight": 16, "tilesets": [{"firstgid": 1, "source": "../tiled/leapling.tsj"}],
      "properties": [
        {"name": "number", "type": "int", "value": 1}, {"name": "world", "type": "string", "value": "green"},
        {"name": "theme", "type": "string", "value": "overworld"}, {"name": "timeLimit", "type": "int", "value": 300},
        {"name": "music", "type": "int", "value": 1}, {"name": "isWater", "type": "bool", "value": false}],
      "layers": [
        {"type": "tilelayer", "name": "tiles", "width": 4, "height": 2, "data": [0, 0, 0, 0, 3, 3, 3, 3]},
        {"type": "objectgroup", "name": "objects", "objects": [
          {"id": 1, "name": "", "type": "Player", "point": true, "x": 24, "y": 8},
          {"id": 2, "name": "", "type": "Monster", "point": true, "x": 40, "y": 8,
           "properties": [{"name": "MoveSpeed", "type": "float", "value": -1.5}]}]}]
    })");
}

}  // namespace

TEST(TiledMap, AMapWrittenByTiledReadsBackToItsTwin) {
    const Json tiled = readJson(kTests / "fixtures/tiled/showcase.tmj");
    ASSERT_TRUE(isTiledMap(tiled));
    const TiledConversion read = levelFromTiled(tiled, "showcase.tmj");
    // The level must be present before it is dereferenced below; on failure the problems say why.
    ASSERT_TRUE(read.level) << describe(read.problems);
    // Tiled writes 2.0 as 2 and sorts properties; the level is the same.
    EXPECT_EQ(Json::parse(writeLevelJson(*read.level)), readJson(kTests / "fixtures/tiled/showcase.json"));

    // And the game plays it as it plays the twin.
    const GameContent content(kAssets);
    // The same loader that reads level JSON is given the .tmj here, so this also covers its
    // recognising a map.
    const LevelLoadResult map = loadLevelFile(kTests / "fixtures/tiled/showcase.tmj", content.catalog);
    ASSERT_TRUE(map.level) << describe(map.problems);
    EXPECT_EQ(map.level->objects.size(), 11u);
    EXPECT_EQ(map.level->objects[1].target->type, "CollectableCoin");
    EXPECT_FLOAT_EQ(map.level->player.x, 2.5f);
}

TEST(TiledMap, EveryShippedLevelConvertsBothWaysUnchanged) {
    for (const auto& file : fs::directory_iterator(kAssets / "levels")) {
        if (file.path().extension() != ".json") continue;
        const std::string text = readText(file.path());
        // The path out is level to map and the path back is map to level, so a field lost in
        // either direction shows up in the comparison with the original text. That comparison is
        // of text, not of parsed JSON, so key order and number format count too.
        const TiledConversion map =
            tiledFromLevel(Json::parse(text), "../tiled/leapling.tsj", file.path().string());
        ASSERT_TRUE(map.level) << describe(map.problems);
        const TiledConversion back = levelFromTiled(*map.level, file.path().string());
        ASSERT_TRUE(back.level) << describe(back.problems);
        // Shipped levels are kept in the written form: `leapling --convert-level N.json N.json`.
        EXPECT_EQ(writeLevelJson(*back.level), text) << file.path() << " is not in the written form";
    }
}

TEST(TiledMap, BadMapsAreNamedAsTheMapNamesThem) {
    struct Case {
        const char* name;
        // Applied to a fresh copy of the small map, so the cases do not affect one another.
        std::function<void(Json&)> change;
        // A part of the problem text that must appear. An empty string means that the case only
        // has to get through parsing, whatever the outcome.
        const char* expected;
    };
    // Rows and columns in the messages count from 1: data index 4 in a map 4 wide is row 2 col 1,
    // and index 5 is row 2 col 2. In the flipped case 0x80000003 is tile 3 with the top bit set,
    // which Tiled uses to mark a flip.
    const Case cases[] = {
        {"infinite", [](Json& m) { m["infinite"] = true; }, "infinite: the map must have a fixed size"},
        {"base64", [](Json& m) { m["layers"][0]["encoding"] = "base64"; }, "save the tile layer as CSV"},
        {"flipped", [](Json& m) { m["layers"][0]["data"][4] = 0x80000003u; },
         "row 2 col 1: a flipped or turned tile"},
        {"foreign tile", [](Json& m) { m["layers"][0]["data"][5] = 500; },
         "tile 500 is not in the game's tileset"},
        {"other tileset", [](Json& m) { m["tilesets"][0]["source"] = "forest.tsj"; }, "not forest.tsj"},
        {"short layer", [](Json& m) { m["layers"][0]["data"].erase(0); }, "must hold width x height tiles"},
        {"lost marker",
         [](Json& m) {
             // The map has objects 1 and 2 and this adds 3, so an owner of 9 refers to nothing.
             m["layers"][1]["objects"].push_back(Json::parse(
                 R"({"id": 3, "name": "Position1", "type": "Marker", "x": 0, "y": 0,
                     "properties": [{"name": "owner", "type": "object", "value": 9}]})"));
         },
         "object id 3 \"Position1\" property owner: names no object of the map"},
        {"bad prop", [](Json& m) { m["layers"][1]["objects"][1]["properties"][0]["value"] = 99; },
         "object id 2 (Monster).props.MoveSpeed: 99 is outside"},
        {"no type", [](Json& m) { m["layers"][1]["objects"][1].erase("type"); }, "object id 2: has no type"},
        {"odd name", [](Json& m) { m["layers"][0]["name"] = 5; }, ""},
        // Tile numbers past 32 bits, and a firstgid past the flags, are no tiles.
        {"tile 2^63", [](Json& m) { m["layers"][0]["data"][5] = 9223372036854775808u; },
         "row 2 col 2: 9223372036854775808 is not a tile number (at most 4294967295)"},
        {"tile 2^64 - 1", [](Json& m) { m["layers"][0]["data"][5] = 18446744073709551615u; },
         "18446744073709551615 is not a tile number"},
        {"firstgid 2^63",
         [](Json& m) {
             // The tile gets the same huge number as firstgid, so their difference is 0 and would
             // look like a valid tile index. The fault must therefore be found in firstgid itself.
             m["tilesets"][0]["firstgid"] = 9223372036854775808u;
             m["layers"][0]["data"][5] = 9223372036854775808u;
         },
         "tilesets: the tileset has no firstgid (a whole number from 1 to 268435455)"},
        {"firstgid 2^64 - 1",
         [](Json& m) {
             // The same pair at the largest 64-bit value, where adding even 1 would wrap round to
             // 0.
             m["tilesets"][0]["firstgid"] = 18446744073709551615u;
             m["layers"][0]["data"][5] = 18446744073709551615u;
         },
         "the tileset has no firstgid"},
        // Triggers that keep each other hidden would never be placed.
        {"triggers targeting each other",
         [](Json& m) {
             // The target is 7 - id, so object 3 targets 4 and object 4 targets 3.
             for (int id : {3, 4})
                 m["layers"][1]["objects"].push_back(
                     {{"id", id},
                      {"name", ""},
                      {"type", "ObjectActivationTrigger"},
                      {"x", 40},
                      {"y", 8},
                      {"properties", {{{"name", "target"}, {"type", "object"}, {"value", 7 - id}}}}});
         },
         "object id 3: its target leads back to it (a cycle of targets), so it would never be placed; 2 "
         "objects are in such cycles"},
        {"a trigger targeting itself",
         [](Json& m) {
             // The shortest cycle: object 3 is its own target.
             m["layers"][1]["objects"].push_back(
                 {{"id", 3},
                  {"name", ""},
                  {"type", "ObjectActivationTrigger"},
                  {"x", 40},
                  {"y", 8},
                  {"properties", {{{"name", "target"}, {"type", "object"}, {"value", 3}}}}});
         },
         "object id 3: its target leads back to it"},
    };
    const GameContent content(kAssets);
    // The unchanged map has to load, or the bad cases could be failing for a reason that has
    // nothing to do with their change.
    ASSERT_TRUE(parseLevel(smallMap().dump(), "small.tmj", content.catalog).level);
    for (const Case& c : cases) {
        Json map = smallMap();
        c.change(map);
        // The map is written out as text and parsed again, so the large numbers go through the
        // JSON reader as they would from a file.
        const LevelLoadResult result = parseLevel(map.dump(), "small.tmj", content.catalog);
        const std::string text = describe(result.problems);
        // Cases with expected text must yield no level as well as the message; a message beside a
        // usable level would fail.
        if (*c.expected) {
            EXPECT_FALSE(result.level) << c.name;
            EXPECT_NE(text.find(c.expected), std::string::npos) << c.name << "\n" << text;
        }
    }
}

TEST(TiledMap, ShippedTiledFilesMatchTheGamesTables) {
    // After adding a type or a prop: build and run leapling-tiled-assets.
    const GameContent content(kAssets);
    // These three files are compared as parsed JSON, so their layout does not matter. The tileset
    // image is checked only for being there.
    EXPECT_EQ(readJson(kAssets / "tiled" / kTiledTileset), tiledTileset(content.catalog.legend()));
    EXPECT_EQ(readJson(kAssets / "tiled" / kTiledObjectTypes), tiledObjectTypes(content.catalog));
    EXPECT_EQ(readJson(kAssets / "tiled" / kTiledProject), tiledProject());
    EXPECT_TRUE(fs::exists(kAssets / "tiled" / kTiledTilesetImage));
}

TEST(TiledMap, ConvertLevelFromTheCommandLine) {
    const fs::path dir = fs::path(::testing::TempDir()) / "convert";
    fs::create_directories(dir);
    const std::string level = (kAssets / "levels/2.json").string();
    EXPECT_EQ(runLeapling("--convert-level " + level + " " + (dir / "2.tmj").string()).status, 0);
    // The converted map must pass the game's own level check as well as convert back.
    EXPECT_EQ(runLeapling("--check-level " + (dir / "2.tmj").string()).status, 0);
    EXPECT_EQ(
        runLeapling("--convert-level " + (dir / "2.tmj").string() + " " + (dir / "2.json").string()).status,
        0);
    EXPECT_EQ(readText(dir / "2.json"), readText(level));

    // A file written by hand, whole numbers and all, comes out of one conversion in the form a
    // round trip through a map keeps.
    std::ofstream(dir / "hand.json") << R"({"format": 1, "number": 1, "world": "green", "theme": "overworld",
        "timeLimit": 90, "music": 1, "isWater": false, "tiles": ["....F", "#####"],
        "objects": [{"type": "Monster", "x": 3, "y": 1.5}], "player": {"x": 1, "y": 1}})";
    // This first conversion brings the handwritten file into the written form. The result of the
    // trip through the map is compared with once.json, not with hand.json, whose text is laid out
    // differently.
    const std::string once = (dir / "once.json").string();
    ASSERT_EQ(runLeapling("--convert-level " + (dir / "hand.json").string() + " " + once).status, 0);
    ASSERT_EQ(runLeapling("--convert-level " + once + " " + (dir / "hand.tmj").string()).status, 0);
    ASSERT_EQ(
        runLeapling("--convert-level " + (dir / "hand.tmj").string() + " " + (dir / "back.json").string())
            .status,
        0);
    EXPECT_EQ(readText(dir / "back.json"), readText(once));

    // Valid JSON with the required fields left out, so the failure comes from the level check and
    // not from the JSON parser.
    std::ofstream(dir / "bad.json") << R"({"format": 1})";
    const auto bad =
        runLeapling("--convert-level " + (dir / "bad.json").string() + " " + (dir / "x.tmj").string(), true);
    EXPECT_EQ(bad.status, 1);
    EXPECT_NE(bad.out.find("bad.json: number: required field is missing"), std::string::npos) << bad.out;
    // A refused level must not leave a converted file behind.
    EXPECT_FALSE(fs::exists(dir / "x.tmj"));
    // Status 2 marks a wrong command, here an output name ending in .txt and then no output name
    // at all, while a bad level gave 1 above.
    EXPECT_EQ(runLeapling("--convert-level " + level + " " + (dir / "2.txt").string()).status, 2);
    EXPECT_EQ(runLeapling("--convert-level " + level).status, 2);
}
