/*
 * Checks how a level's JSON text becomes LevelData and which levels are refused, with what
 * message. Most tests take a small valid level, change it with a merge patch, hand it to
 * parseLevel together with a catalog of object types, and look at the level or at the list of
 * problems. A level that is refused comes back empty with at least one problem naming its place
 * and reason. Parser tests mostly use a few invented types, while those on prop ranges, coin
 * counts and the HUD use the game's own catalog. Further tests run checkLevelFiles over real files
 * and compare its output and exit status.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "content/GameContent.h"
#include "content/levels/LevelCheck.h"
#include "content/levels/LevelFile.h"
#include "content/prefabs/PrefabCatalog.h"
#include "content/screens/HudLayout.h"
#include "platform/Camera.h"
#include "platform/UI.h"

namespace fs = std::filesystem;
using leap::Json;

namespace {

// Three invented types cover what the parser treats differently: props of each kind, a target and
// markers. The function given to TestHider does nothing; having one is what lets the type accept a
// "target" field. Game types such as Monster are not registered, so a tile that stands for one is
// refused as not available.
PrefabCatalog testCatalog() {
    PrefabCatalog catalog;
    catalog.add({"TestThing",
                 {{"Speed", PropSpec::floatRange(-10, 10)},
                  {"Count", PropSpec::intRange(0, 5)},
                  {"Flag", PropSpec::boolean()},
                  {"Left", PropSpec::positionX()}},
                 {},
                 {},
                 {}});
    // A type that keeps a target object, as the activation triggers do.
    catalog.add({"TestHider", {}, {}, [](leap::GameObject&, leap::GameObject&) {}, {}});
    // A type that moves between two named points.
    ObjectType shuttle{"TestShuttle", {}, {}, {}, {}};
    // Marker places are offsets from the object, used when the file does not give the marker: a
    // shuttle at (10, 4) has Position1 at (8, 4).
    shuttle.markers = {{"Position1", {-2, 0}}, {"Position2", {3, 1}}};
    catalog.add(std::move(shuttle));
    // Makes 'S' a default tile character, so a grid can spawn a shuttle without a legend of its
    // own.
    catalog.setLegend('S', "TestShuttle");
    return catalog;
}

// A valid level; the bad cases below change one part of it.
const char* const kBase = R"({
  "format": 1, "number": 1, "world": "green", "theme": "overworld", "timeLimit": 300,
  "music": 1, "isWater": false,
  "tiles": ["....", "####"],
  "player": {"x": 1.5, "y": 1.5}
})";

// The base level with a JSON merge patch applied (null removes a field).
std::string patched(const char* patch) {
    // A merge patch goes into objects field by field but replaces an array whole, so a patch of
    // "tiles" must give all the rows, and one of "objects" the complete list. The patch has to be
    // valid JSON itself; text that is not JSON goes to parseLevel directly.
    Json level = Json::parse(kBase);
    level.merge_patch(Json::parse(patch));
    return level.dump();
}

// A patch with a grid of `rows` rows of `width` cells, ground at the bottom.
std::string tallGrid(int rows, int width = 4) {
    // Builds the JSON text by hand: tallGrid(2) gives {"tiles": ["....", "####"]}. With 500 rows
    // of 2001 cells the number of rows is still allowed, but the 1000500 cells exceed the limit of
    // a million, so each limit can be tested alone.
    std::string patch = R"({"tiles": [)";
    for (int r = 0; r < rows; ++r)
        patch += (r ? ", \"" : "\"") +
                 std::string(static_cast<std::size_t>(width), r + 1 == rows ? '#' : '.') + "\"";
    return patch + "]}";
}

// Used as the message of failed assertions, so a test that breaks shows what the parser objected
// to.
std::string describe(const LevelLoadResult& result) {
    std::string text;
    for (const auto& p : result.problems) text += formatProblem(p) + "\n";
    return text;
}

TEST(LevelFileTest, GoodLevelPlacesTileObjectsAtCellCentres) {
    const std::string text = R"({
      "format": 1, "number": 12, "world": "ice", "theme": "water", "timeLimit": 349,
      "music": 4, "isWater": true,
      "tiles": ["....T", ".P..o", "#####"],
      "legend": {"T": "TestThing", "o": "TestThing"},
      "objects": [{"type": "TestThing", "x": 2.5, "y": 1.25, "props": {"Speed": -1.5, "Count": 5, "Flag": true}}]
    })";
    const LevelLoadResult result = parseLevel(text, "good.json", testCatalog());
    ASSERT_TRUE(result.level) << describe(result);
    const LevelData& level = *result.level;
    EXPECT_EQ(level.number, 12);
    EXPECT_EQ(level.world, "ice");
    EXPECT_EQ(level.theme, "water");
    EXPECT_EQ(level.timeLimit, 349);
    EXPECT_EQ(level.music, 4);
    EXPECT_TRUE(level.isWater);
    EXPECT_EQ(level.legend.at('o'), "TestThing");  // overrides the default coin
    EXPECT_EQ(level.legend.at('#'), "ground");

    // Objects from the list come first, then those from tiles, row by row from the top. The P is
    // the player's start and makes no object.
    ASSERT_EQ(level.objects.size(), 3u);
    EXPECT_EQ(level.objects[0].x, 2.5f);
    EXPECT_EQ(level.objects[0].y, 1.25f);
    EXPECT_EQ(level.objects[0].props["Speed"], -1.5);
    // Row -1 marks an object that came from the list; one from a tile keeps the row and column of
    // its character, counted from 0 at the top left.
    EXPECT_EQ(level.objects[0].row, -1);
    // The bottom row spans y 0..1, so the top row of three spans 2..3.
    EXPECT_EQ(level.objects[1].type, "TestThing");
    // Column 4 spans x 4..5, so its centre is 4.5. Row 0 of three lies 2 cells above the bottom
    // row, which puts its centre at y 2.5.
    EXPECT_EQ(level.objects[1].x, 4.5f);
    EXPECT_EQ(level.objects[1].y, 2.5f);
    EXPECT_EQ(level.objects[1].row, 0);
    EXPECT_EQ(level.objects[1].col, 4);
    // The 'o' is in the same column one row down, in the cell that spans y 1..2.
    EXPECT_EQ(level.objects[2].x, 4.5f);
    EXPECT_EQ(level.objects[2].y, 1.5f);

    ASSERT_TRUE(level.hasPlayer);
    EXPECT_EQ(level.player.x, 1.5f);
    EXPECT_EQ(level.player.y, 1.5f);
}

// One level text that must be refused. Both expectations are matched as parts of a longer text,
// and an empty `where` matches any place, which suits problems that concern the whole file.
struct BadCase {
    const char* name;
    std::string text;
    const char* where;  // part of some problem's place
    const char* what;   // part of that problem's message
};

class BadLevelTest : public ::testing::TestWithParam<BadCase> {};

// The level must be absent, each problem must name the file, and a single problem has to match
// both the place and the reason. A right place in one problem and a right reason in another do not
// count. Further problems are tolerated, since one mistake can cause several.
TEST_P(BadLevelTest, IsRejectedWithThePlaceAndTheReason) {
    const BadCase& c = GetParam();
    const LevelLoadResult result = parseLevel(c.text, "bad.json", testCatalog());
    EXPECT_FALSE(result.level);
    bool found = false;
    for (const auto& p : result.problems) {
        EXPECT_EQ(p.file, "bad.json");
        found =
            found || (p.where.find(c.where) != std::string::npos && p.what.find(c.what) != std::string::npos);
    }
    EXPECT_TRUE(found) << "expected " << c.where << ": " << c.what << "\ngot:\n" << describe(result);
}

// The base grid is 4 by 2 cells and positions may lie up to 64 units outside it, which gives the
// limits x -64..68 and y -64..66 in the messages: 69 and -65 are each one too far. Numbers such as
// 1e39, too big for a float, or 18446744073709551615, too big for an int, must be refused by range
// before they are converted. The function at the end turns each name into part of the test's name,
// so names must be unique and hold just letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadLevelTest,
    ::testing::Values(
        BadCase{"NotJson", "{\"format\": 1,\n \"number\": }", "line 2", "not valid JSON"},
        BadCase{"Empty", "", "line 1", "not valid JSON"},
        BadCase{"NotAnObject", "[1, 2]", "", "must be a JSON object"},
        BadCase{"MissingTiles", patched(R"({"tiles": null})"), "tiles", "required field is missing"},
        BadCase{"NoRows", patched(R"({"tiles": []})"), "tiles", "at least one row"},
        BadCase{"RowNotString", patched(R"({"tiles": ["....", 7]})"), "tiles row 2", "must be a string"},
        BadCase{"UnequalRows", patched(R"({"tiles": ["....", "...", "####"]})"), "tiles row 2",
                "row 2 has 3 characters, row 1 has 4"},
        BadCase{"UnknownCharacter", patched(R"({"tiles": ["..Z.", "####"]})"), "tiles row 1 col 3",
                "unknown character 'Z'"},
        BadCase{"MissingFormat", patched(R"({"format": null})"), "format", "required field is missing"},
        BadCase{"Format2", patched(R"({"format": 2})"), "format", "not supported"},
        BadCase{"NumberNotInteger", patched(R"({"number": 1.5})"), "number", "must be an integer"},
        BadCase{"Number61", patched(R"({"number": 61})"), "number", "61 is outside 1..60"},
        BadCase{"Number0", patched(R"({"number": 0})"), "number", "outside 1..60"},
        BadCase{"WorldMoon", patched(R"({"world": "moon"})"), "world",
                "\"moon\" is not one of green, ice, desert"},
        BadCase{"ThemeNotString", patched(R"({"theme": 3})"), "theme", "must be a string"},
        BadCase{"TimeLimit350", patched(R"({"timeLimit": 350})"), "timeLimit", "350 is outside 1..349"},
        BadCase{"Music6", patched(R"({"music": 6})"), "music", "outside 0..5"},
        BadCase{"IsWaterText", patched(R"({"isWater": "no"})"), "isWater", "must be true or false"},
        BadCase{"TestRoomText", patched(R"({"testRoom": 1})"), "testRoom", "must be true or false"},
        BadCase{"UnknownTopField", patched(R"({"colour": "red"})"), "colour", "unknown field"},
        BadCase{"ObjectUnknownType", patched(R"({"objects": [{"type": "Dragon", "x": 1, "y": 1}]})"),
                "objects[0].type", "unknown type \"Dragon\""},
        BadCase{"ObjectMissingX", patched(R"({"objects": [{"type": "TestThing", "y": 1}]})"), "objects[0].x",
                "required field is missing"},
        BadCase{"ObjectYText", patched(R"({"objects": [{"type": "TestThing", "x": 1, "y": "up"}]})"),
                "objects[0].y", "must be a number"},
        BadCase{"ObjectUnknownField",
                patched(R"({"objects": [{"type": "TestThing", "x": 1, "y": 1, "z": 0}]})"), "objects[0].z",
                "unknown field"},
        BadCase{"UnknownProp",
                patched(R"({"objects": [{"type": "TestThing", "x": 1, "y": 1, "props": {"Sped": 1}}]})"),
                "objects[0].props.Sped", "unknown prop for TestThing"},
        BadCase{"PropOutOfRange",
                patched(R"({"objects": [{"type": "TestThing", "x": 1, "y": 1, "props": {"Speed": 20}}]})"),
                "objects[0].props.Speed", "20 is outside -10..10"},
        BadCase{"PropWrongKind",
                patched(R"({"objects": [{"type": "TestThing", "x": 1, "y": 1, "props": {"Count": 1.5}}]})"),
                "objects[0].props.Count", "must be an integer"},
        BadCase{"TwoPlayerStarts", patched(R"({"tiles": ["P..P", "####"], "player": null})"),
                "tiles row 1 col 4", "a second player start"},
        BadCase{"PlayerTileAndField", patched(R"({"tiles": ["P...", "####"]})"), "player", "both"},
        BadCase{"NoPlayer", patched(R"({"player": null})"), "player", "required field is missing"},
        BadCase{"PlayerOutsideGrid", patched(R"({"player": {"x": 4.5, "y": 1}})"), "player.x",
                "outside the tile grid"},
        BadCase{"UnregisteredTileType", patched(R"({"tiles": ["..g.", "####"]})"), "tiles row 1 col 3",
                "type Monster is not available"},
        BadCase{"LegendUnregisteredType", patched(R"({"legend": {"Z": "Dragon"}})"), "legend.Z",
                "type Dragon is not available"},
        BadCase{"TargetOnATypeWithout",
                patched(R"({"objects": [{"type": "TestThing", "x": 1, "y": 1, "target": {"type": "TestThing",
                           "x": 2, "y": 1}}]})"),
                "objects[0].target", "unknown field"},
        BadCase{"TargetNotAnObject",
                patched(R"({"objects": [{"type": "TestHider", "x": 1, "y": 1, "target": 3}]})"),
                "objects[0].target", "must be an object"},
        BadCase{"TargetsOwnProblem",
                patched(R"({"objects": [{"type": "TestHider", "x": 1, "y": 1, "target": {"type": "TestThing",
                           "x": 2, "y": 1, "props": {"Speed": 20}}}]})"),
                "objects[0].target.props.Speed", "20 is outside -10..10"},
        BadCase{"MarkersOnATypeWithoutThem",
                patched(R"({"objects": [{"type": "TestThing", "x": 1, "y": 1, "markers": {}}]})"),
                "objects[0].markers", "unknown field"},
        BadCase{
            "UnknownMarker",
            patched(R"({"objects": [{"type": "TestShuttle", "x": 1, "y": 1, "markers": {"Top": [1, 2]}}]})"),
            "objects[0].markers.Top", "unknown marker for TestShuttle (it has Position1, Position2)"},
        BadCase{
            "MarkerNotAPair",
            patched(
                R"({"objects": [{"type": "TestShuttle", "x": 1, "y": 1, "markers": {"Position1": [1]}}]})"),
            "objects[0].markers.Position1", "must be [x, y]"},
        BadCase{"MarkersNotAnObject",
                patched(R"({"objects": [{"type": "TestShuttle", "x": 1, "y": 1, "markers": [1, 2]}]})"),
                "objects[0].markers", "must be an object"},
        BadCase{"LegendLongKey", patched(R"({"legend": {"ZZ": "TestThing"}})"), "legend.ZZ",
                "single character"},
        BadCase{"MarkerOutsideTheLevel", patched(R"({"objects": [{"type": "TestShuttle", "x": 1, "y": 1,
                           "markers": {"Position1": [1e39, 1]}}]})"),
                "objects[0].markers.Position1", "[1e+39,1] is outside the level (x -64..68, y -64..66)"},
        BadCase{"PositionPropOutsideTheLevel",
                patched(R"({"objects": [{"type": "TestThing", "x": 1, "y": 1, "props": {"Left": 69}}]})"),
                "objects[0].props.Left", "69 is outside the level (-64..68)"},
        BadCase{"TargetOutsideTheLevel", patched(R"({"objects": [{"type": "TestHider", "x": 1, "y": 1,
                           "target": {"type": "TestThing", "x": 2, "y": -65}}]})"),
                "objects[0].target.y", "-65 is outside the level (-64..66)"},
        BadCase{"IntPropBeyondEveryInteger", patched(R"({"objects": [{"type": "TestThing", "x": 1, "y": 1,
                           "props": {"Count": 18446744073709551615}}]})"),
                "objects[0].props.Count", "18446744073709551615 is outside 0..5"},
        BadCase{"TooManyRows", patched(tallGrid(501).c_str()), "tiles", "501 rows (at most 500)"},
        BadCase{"TooManyCells", patched(tallGrid(500, 2001).c_str()), "tiles",
                "2001 x 500 cells (at most 1000000)"},
        BadCase{"PlayerControllerAsATarget", patched(R"({"objects": [{"type": "TestHider", "x": 1, "y": 1,
                           "target": {"type": "PlayerController", "x": 2, "y": 1}}]})"),
                "objects[0].target.type", "PlayerController is placed only by the \"player\" entry"}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST(LevelFileTest, AnObjectMayKeepATargetOfItsOwn) {
    const LevelLoadResult result = parseLevel(patched(R"({"objects": [{"type": "TestHider", "x": 1, "y": 1,
                                 "target": {"type": "TestThing", "x": 2.5, "y": 1.5, "props": {"Count": 2}}}]})"),
                                              "good.json", testCatalog());
    ASSERT_TRUE(result.level) << describe(result);
    const ObjectSpec& hider = result.level->objects.front();
    // The target is read like any other object, with its own type, place and props, but hangs on
    // its owner: it does not appear as an entry of the level's list.
    ASSERT_TRUE(hider.target);
    EXPECT_EQ(hider.target->type, "TestThing");
    EXPECT_FLOAT_EQ(hider.target->x, 2.5f);
    EXPECT_EQ(hider.target->props["Count"], 2);
}

TEST(LevelFileTest, MarkersStandWhereTheFileSaysOrAtTheirDefaultPlace) {
    // One shuttle comes from the list with one of its two markers given, the other from the 'S'
    // tile with none.
    const LevelLoadResult result =
        parseLevel(patched(R"({"tiles": ["S...", "####"], "player": {"x": 2.5, "y": 1.5},
                    "objects": [{"type": "TestShuttle", "x": 10, "y": 4, "markers": {"Position2": [20, 6.5]}}]})"),
                   "good.json", testCatalog());
    ASSERT_TRUE(result.level) << describe(result);
    ASSERT_EQ(result.level->objects.size(), 2u);
    const ObjectSpec& placed = result.level->objects[0];
    // Position1 is left out of the file and falls back to its offset: (10, 4) plus (-2, 0).
    // Position2 is given, and its numbers are a place in the level and not an offset, so they are
    // taken as they stand.
    EXPECT_EQ(placed.markers.at("Position1"), (leap::Vec2{8, 4}));
    EXPECT_EQ(placed.markers.at("Position2"), (leap::Vec2{20, 6.5f}));
    // A tile-spawned object has every marker at its default place.
    const ObjectSpec& fromTile = result.level->objects[1];
    // The tile is column 0 of the upper of two rows, so its centre is (0.5, 1.5). The offsets (-2,
    // 0) and (3, 1) are added to that.
    EXPECT_EQ(fromTile.markers.at("Position1"), (leap::Vec2{-1.5f, 1.5f}));
    EXPECT_EQ(fromTile.markers.at("Position2"), (leap::Vec2{3.5f, 2.5f}));
}

TEST(LevelFileTest, ReportsEveryProblemNotJustTheFirst) {
    const auto result = parseLevel(patched(R"({"format": 2, "world": "moon", "colour": "red"})"),
                                   "three.json", testCatalog());
    // Exactly three: the parser goes on after each mistake, and none of them may bring a follow-up
    // problem with it.
    ASSERT_EQ(result.problems.size(), 3u) << describe(result);
    const std::string text = describe(result);
    EXPECT_NE(text.find("three.json: format: "), std::string::npos) << text;
    EXPECT_NE(text.find("three.json: world: "), std::string::npos) << text;
    EXPECT_NE(text.find("three.json: colour: unknown field"), std::string::npos) << text;
}

TEST(LevelFileTest, ListsAHundredProblemsAndCountsTheRest) {
    std::string patch = "{";
    // Adds fields extra0 to extra149, each unknown and so one problem apiece. The comma goes
    // before every entry but the first.
    for (int i = 0; i < 150; ++i) patch += (i ? ", \"extra" : "\"extra") + std::to_string(i) + "\": 1";
    const auto result = parseLevel(patched((patch + "}").c_str()), "many.json", testCatalog());
    // The first hundred problems are kept and one closing entry counts the other 50, hence the
    // limit plus one. That entry has no place, so its line goes straight from the file name to the
    // message.
    ASSERT_EQ(result.problems.size(), LevelLimits::kMaxProblems + 1) << describe(result);
    EXPECT_EQ(formatProblem(result.problems.back()), "many.json: and 50 more problems");
}

// Every number a level file sets is checked as a double against its range before it lands in
// a float or an int: the ranges themselves must be finite and fit.
TEST(LevelFileTest, EveryNumericPropOfTheGameHasASaneRange) {
    const PrefabCatalog catalog = makeGameCatalog();
    // Walks every type the game registers, so a new type or prop is covered without a change here.
    for (const std::string& name : catalog.typeNames()) {
        // A default marker stands beside its object, never further off than a position may.
        for (const auto& [marker, offset] : catalog.find(name)->markers) {
            EXPECT_LE(std::abs(offset.x), LevelLimits::kMargin) << name << "." << marker;
            EXPECT_LE(std::abs(offset.y), LevelLimits::kMargin) << name << "." << marker;
        }
        for (const auto& [prop, spec] : catalog.find(name)->props) {
            const std::string what = name + "." + prop;
            // Minimum and maximum are meant for the number kinds; the others have no range to
            // check.
            if (spec.kind != PropSpec::Kind::Float && spec.kind != PropSpec::Kind::Int) continue;
            if (spec.axis != PropSpec::Axis::None) continue;  // held to the level's own extent
            EXPECT_TRUE(std::isfinite(spec.min) && std::isfinite(spec.max)) << what;
            // A minimum above the maximum would refuse every value. Equal bounds are allowed and
            // leave a single one.
            EXPECT_LE(spec.min, spec.max) << what;
            if (spec.kind == PropSpec::Kind::Float) {
                // A million either way keeps the value far inside what a float can hold.
                EXPECT_GE(spec.min, -1e6) << what;
                EXPECT_LE(spec.max, 1e6) << what;
            } else {
                // Masks take all 32 bits; everything else fits an int.
                EXPECT_GE(spec.min, std::numeric_limits<std::int32_t>::min()) << what;
                EXPECT_LE(spec.max, std::numeric_limits<std::uint32_t>::max()) << what;
            }
        }
    }
}

TEST(LevelFileTest, PropsThatCouldOnlyDoNothingAreRefused) {
    struct Case {
        const char* object;  // one entry of `objects`
        const char* where;
        const char* what;
    };
    const PrefabCatalog catalog = makeGameCatalog();
    // These use the game's own catalog, because the ranges under test belong to its types. Each
    // refused object is well formed apart from the one prop, and the place must match exactly
    // here, unlike in BadLevelTest.
    for (const Case& c : {
             Case{R"({"type": "CyclicPlatform", "x": 2, "y": 1, "props": {"moveSpeed": 2}})",
                  "objects[0].props.moveSpeed", "outside"},  // it would rise for ever, never wrapping
             Case{R"({"type": "CyclicPlatform", "x": 2, "y": 1, "props": {"moveSpeed": 0}})",
                  "objects[0].props.moveSpeed", "outside"},
             Case{R"({"type": "TubeTrap", "x": 2, "y": 1, "props": {"tubeHeight": 1}})",
                  "objects[0].props.tubeHeight", "outside 2..8"},  // no room for the sunk trap
             Case{R"({"type": "Obstacle", "x": 2, "y": 1, "props": {"Killable": true}})",
                  "objects[0].props.Killable", "unknown prop"},  // nothing ever kills an obstacle
         }) {
        // Puts the single object into a list and patches it into the base level, whose own content
        // is valid, so a refusal can come just from that object.
        const std::string text = patched((std::string(R"({"objects": [)") + c.object + "]}").c_str());
        const LevelLoadResult result = parseLevel(text, "bad.json", catalog);
        EXPECT_FALSE(result.level) << c.object;
        bool found = false;
        for (const auto& p : result.problems)
            found = found || (p.where == c.where && p.what.find(c.what) != std::string::npos);
        EXPECT_TRUE(found) << c.object << "\ngot:\n" << describe(result);
    }
    // What still works is taken.
    for (const char* object : {R"({"type": "CyclicPlatform", "x": 2, "y": 1, "props": {"moveSpeed": -2}})",
                               R"({"type": "TubeTrap", "x": 2, "y": 1, "props": {"tubeHeight": 2}})",
                               R"({"type": "Obstacle", "x": 2, "y": 1, "props": {"ScoreValue": 50}})"}) {
        // The counterparts of the refused objects: a negative platform speed, a tube at its lowest
        // height of 2, and a prop that an obstacle does have.
        const std::string text = patched((std::string(R"({"objects": [)") + object + "]}").c_str());
        const LevelLoadResult result = parseLevel(text, "good.json", catalog);
        EXPECT_TRUE(result.level) << object << "\n" << describe(result);
    }
}

TEST(LevelFileTest, OddInputsNeverThrow) {
    // Ten thousand nested arrays are valid JSON, so the parser has to get through the depth before
    // it can object that this is not an object.
    const std::string deep = std::string(10000, '[') + std::string(10000, ']');
    // The others are a bare null, a number beyond the range of a double, bytes that are not UTF-8,
    // and objects whose fields hold the wrong kinds at several levels. Each must end in a reported
    // problem and not in an exception from the JSON library.
    for (const std::string& text : {deep, std::string("null"), std::string("1e999"), std::string("\xff\xfe"),
                                    std::string(R"({"tiles": [null, {}, []], "objects": {"a": 1}})"),
                                    std::string(R"({"number": 18446744073709551615, "legend": []})"),
                                    std::string(R"({"player": [], "objects": [[], 3, {"props": 1}]})")}) {
        // Declared outside the macro so that it can still be examined after the guarded call.
        LevelLoadResult result;
        EXPECT_NO_THROW(result = parseLevel(text, "odd.json", testCatalog()));
        EXPECT_FALSE(result.level);
        // A refusal without a problem would leave the level's author with no reason.
        EXPECT_FALSE(result.problems.empty());
    }
}

// Gives each test a directory of its own, removed afterwards with all it holds, so tests may run
// side by side and use the same file names.
class LevelCheckTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the unique ending over the X characters in place. It therefore needs a
        // writable string, and `dir` can be set only after the call.
        std::string pattern = (fs::temp_directory_path() / "leap-levels-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir = pattern;
    }
    void TearDown() override { fs::remove_all(dir); }
    std::string write(const char* name, const std::string& text) {
        const fs::path path = dir / name;
        // The stream is a temporary that closes at the end of the statement, so the file is
        // complete on disk before its path is returned.
        std::ofstream(path) << text;
        return path.string();
    }
    fs::path dir;
};

TEST(LevelCheck, EveryFixtureAndEveryShippedLevelPasses) {
    const PrefabCatalog catalog = makeGameCatalog();
    const fs::path tests(LEAP_TEST_DIR);
    std::vector<std::string> fixtures, shipped;
    // Every .json and .tmj file below the fixtures, in any subdirectory, is taken for a level that
    // must pass. A deliberately bad level or other JSON data placed there would fail this test.
    for (const auto& entry : fs::recursive_directory_iterator(tests / "fixtures"))
        if (entry.path().extension() == ".json" || entry.path().extension() == ".tmj")
            fixtures.push_back(entry.path().string());
    for (const auto& entry : fs::directory_iterator(tests.parent_path() / "assets" / "levels"))
        if (entry.path().extension() == ".json") shipped.push_back(entry.path().string());
    // An empty list would pass the check without testing anything, so the search must have found
    // files.
    ASSERT_FALSE(fixtures.empty());
    ASSERT_EQ(shipped.size(), 60u);
    std::ostringstream out;
    EXPECT_EQ(checkLevelFiles(fixtures, catalog, out), 0) << out.str();
    std::ostringstream levels;
    EXPECT_EQ(checkLevelFiles(shipped, catalog, levels), 0) << levels.str();
    // A shipped level is checked in full: none passes as a test room.
    for (const std::string& path : shipped) {
        // Loaded a second time, because the exit status above does not tell whether a level is
        // marked as a test room.
        const LevelLoadResult result = loadLevelFile(path, catalog);
        ASSERT_TRUE(result.level) << path;
        EXPECT_FALSE(result.level->testRoom) << path;
    }
}

TEST_F(LevelCheckTest, PrintsEachProblemAndFailsWhenAnyFileIsBad) {
    const std::string good = write("1.json", kBase);
    const std::string bad = write("2.json", patched(R"({"number": 61})"));
    // Just a path: the file is not written, so opening it fails.
    const std::string missing = (dir / "3.json").string();
    std::ostringstream out;

    // A file that cannot be read is exit status 2, as for a run; a bad level 1.
    EXPECT_EQ(checkLevelFiles({good, bad, missing}, testCatalog(), out), 2);
    // One line per file in the order given, and a bad file does not stop the ones after it. An
    // unreadable file has no place to name, so its message carries the system's reason instead.
    EXPECT_EQ(out.str(), good + ": ok\n" + bad + ": number: 61 is outside 1..60\n" + missing +
                             ": cannot be read (No such file or directory)\n");

    // The worst status wins whatever the order: an unreadable file before a good one, or after a
    // bad one, still gives 2.
    const std::pair<std::vector<std::string>, int> statuses[] = {
        {{good}, 0}, {{good, bad}, 1}, {{missing, good}, 2}, {{bad, missing}, 2}};
    for (const auto& [files, status] : statuses) {
        std::ostringstream ignored;
        EXPECT_EQ(checkLevelFiles(files, testCatalog(), ignored), status) << files.size();
    }
    std::ostringstream allGood;
    EXPECT_EQ(checkLevelFiles({good}, testCatalog(), allGood), 0);
    EXPECT_EQ(allGood.str(), good + ": ok\n");
}

}  // namespace

namespace {

// A level of `coins` coins in a row above the ground, and the given extra objects.
std::string coinLevel(int coins, const char* objects) {
    Json level = Json::parse(kBase);
    // Two cells wider than the row of coins, which leaves one empty cell at each end: three coins
    // give ".ooo." above "#####".
    const std::string width(static_cast<std::size_t>(coins + 2), '#');
    std::string row(static_cast<std::size_t>(coins + 2), '.');
    // Overwrites as many dots as there are coins, starting at column 1, so the length of the row
    // stays the same. Rows of unequal length would be refused by the parser.
    row.replace(1, static_cast<std::size_t>(coins), static_cast<std::size_t>(coins), 'o');
    level["tiles"] = Json::array({std::string(width.size(), '.'), row, width});
    level["objects"] = Json::parse(objects);
    // The flag is appended last, so `objects` must be the text of a JSON array, "[]" when there is
    // nothing to add.
    level["objects"].push_back(Json::parse(R"({"type": "WinningFlag", "x": 1.5, "y": 2.5})"));
    return level.dump();
}

}  // namespace

// The HUD counts a level's coins in three figures and the count stays below 350: the coins
// themselves, hidden ones too, and what each coin box still holds.
TEST(LevelCheck, CoinCountStaysBelowThreeHundredAndFifty) {
    const PrefabCatalog catalog = makeGameCatalog();
    // The sum decides, and 349 is the highest allowed. A MultiCoinBox counts as 5 (344 + 5 passes,
    // 345 + 5 does not), a CoinBox as its knocksLeft, a HiddenCoinBox as 1, and a coin kept as a
    // trigger's target as 1. The GrowthBox and the RewardBox with this rewardtype add nothing, so
    // 349 coins beside them still pass.
    const struct {
        int coins;
        const char* objects;
        bool refused;
    } cases[] = {
        {349, "[]", false},
        {350, "[]", true},
        {344, R"([{"type": "MultiCoinBox", "x": 3.5, "y": 2.5}])", false},
        {345, R"([{"type": "MultiCoinBox", "x": 3.5, "y": 2.5}])", true},
        {345, R"([{"type": "CoinBox", "x": 3.5, "y": 2.5, "props": {"knocksLeft": 4}}])", false},
        {345, R"([{"type": "CoinBox", "x": 3.5, "y": 2.5, "props": {"knocksLeft": 5}}])", true},
        {349, R"([{"type": "GrowthBox", "x": 3.5, "y": 2.5}, {"type": "RewardBox", "x": 5.5, "y": 2.5,
                   "props": {"rewardtype": 3}}])",
         false},
        {348, R"([{"type": "HiddenCoinBox", "x": 3.5, "y": 2.5}])", false},
        {349, R"([{"type": "HiddenCoinBox", "x": 3.5, "y": 2.5}])", true},
        {349, R"([{"type": "ObjectActivationTrigger", "x": 40.5, "y": 2.5,
                   "target": {"type": "CollectableCoin", "x": 41.5, "y": 2.5}}])",
         true},
    };
    for (const auto& c : cases) {
        // The parser accepts even the levels with too many coins; the count is a separate check
        // made on the loaded level.
        const LevelLoadResult loaded = parseLevel(coinLevel(c.coins, c.objects), "coins.json", catalog);
        ASSERT_TRUE(loaded.level) << describe(loaded);
        // Empty when the count is allowed, otherwise the one problem to report.
        const auto problem = coinCountProblem(*loaded.level, catalog, "coins.json");
        EXPECT_EQ(problem.has_value(), c.refused) << c.coins << " " << c.objects;
        if (problem) EXPECT_NE(problem->what.find("below 350"), std::string::npos) << problem->what;
    }
}

// The camera follows x only, so the HUD's top panels sweep the whole top of every level:
// what the player meets keeps below the lowest of them, scenery and areas may run there.
TEST(LevelCheck, NothingThePlayerMeetsStandsUnderTheHud) {
    const PrefabCatalog catalog = makeGameCatalog();
    // Starts at the top of the view and is lowered to the underside of each panel in turn, so it
    // ends at the lowest one. It is computed from the panels' own table, and the cases below
    // follow when the HUD is laid out anew.
    float bottom = leap::Camera{}.viewHeight();
    for (const HudTopPanel& panel : kHudTopPanels)
        bottom = std::min(bottom, leap::Camera{}.viewHeight() -
                                      hudPanelDepth(panel, leap::Camera{}.viewHeight(),
                                                    leap::Canvas{}.referenceSize.y));
    // The centre of the highest cell wholly below the HUD, and of the one above it.
    const float clear = std::floor(bottom) - 0.5f;
    // Were the lowest panel to end at 10.3, the cell from 9 to 10 would be the last one clear of
    // it, with its centre at 9.5, and the centre 10.5 would belong to the first cell that reaches
    // under it.
    const float under = clear + 1.0f;
    // Writes one object as JSON text at a fixed x. What is passed as `extra` goes in just before
    // the closing brace, so it has to begin with a comma.
    auto at = [](const char* type, float y, const std::string& extra = "") {
        return std::string(R"({"type": ")") + type + R"(", "x": 6.5, "y": )" + std::to_string(y) + extra + "}";
    };
    // An object counts with the whole space it can take up in play and not just its position. The
    // stick's hub is 2.4 below the band, so the long stick reaches into it and the ordinary one
    // does not. The lift starts at 4 in both cases, and only the marker given in the file takes it
    // up too far.
    const struct {
        std::string object;
        bool refused;
    } cases[] = {
        {at("CollectableCoin", clear), false},
        {at("CollectableCoin", under), true},
        {at("HiddenCoinBox", under), true},
        {at("Monster", under), true},
        // A slab of ice by its top: clear below the band, under it a cell higher.
        {at("SlipperyIce", clear), false},
        {at("SlipperyIce", clear, R"(, "props": {"height": 3})"), true},
        // A stick turning full circle reaches its length above a hub that stands clear.
        {at("RotatingFireStick", bottom - 2.4f, R"(, "props": {"isLong": true})"), true},
        {at("RotatingFireStick", bottom - 2.4f), false},
        // A lift whose upper end rises into the band.
        {at("MovingPlatform", 4.0f, R"(, "markers": {"Position2": [6.5, )" + std::to_string(under) + "]}"),
         true},
        {at("MovingPlatform", 4.0f), false},
        // A target appears in play, so it counts; the trigger's area and scenery do not.
        {R"({"type": "ObjectActivationTrigger", "x": 60.5, "y": )" + std::to_string(under) +
             R"(, "target": )" + at("CollectableCoin", under) + "}",
         true},
        {R"({"type": "ObjectActivationTrigger", "x": 60.5, "y": )" + std::to_string(under) +
             R"(, "target": )" + at("CollectableCoin", clear) + "}",
         false},
        {at("Bubble", under), false},
    };
    for (const auto& c : cases) {
        // The base grid is two rows high, so it is replaced by one of 80 by 15 cells: fourteen
        // rows of air above one of ground. That leaves room for the heights under test, and for
        // the trigger at x 60.5 and the flag at 70.5.
        Json level = Json::parse(kBase);
        level["tiles"] = Json::array();
        for (int row = 0; row < 14; ++row) level["tiles"].push_back(std::string(80, '.'));
        level["tiles"].push_back(std::string(80, '#'));
        level["objects"] = Json::array({Json::parse(c.object),
                                        Json::parse(R"({"type": "WinningFlag", "x": 70.5, "y": 1.5})")});
        const LevelLoadResult loaded = parseLevel(level.dump(), "hud.json", catalog);
        ASSERT_TRUE(loaded.level) << describe(loaded) << c.object;
        // The list is empty for a level that keeps clear. The parser has accepted the level
        // before, so a refusal here comes from the HUD rule alone.
        const auto problems = hudProblems(*loaded.level, catalog, "hud.json");
        EXPECT_EQ(!problems.empty(), c.refused) << c.object;
        if (!problems.empty()) EXPECT_NE(problems[0].what.find("under the HUD's"), std::string::npos) << problems[0].what;
    }
}
