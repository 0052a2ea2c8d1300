// Bad level files and bad flags, run through the game as a player or a tool would: each exits
// with the status the README gives, one short line naming the file and what is wrong, and
// nothing stored (the saved game, the file itself) changes.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>

#include "LevelTestSupport.h"
#include "RunLeapling.h"

namespace fs = std::filesystem;

namespace {

// A good level; the cases add the fields that break it.
const std::string kHead =
    R"({"format":1,"number":1,"world":"green","theme":"overworld","timeLimit":300,"music":1,)"
    R"("isWater":false,"tiles":["....","####"],"player":{"x":1.5,"y":1.5},)";

// kHead ends in a comma inside the open top-level object, so this adds the last field and closes
// it. The argument is the inside of the array: one entry, or several separated by commas.
std::string withObjects(const std::string& objects) {
    return kHead + R"("objects":[)" + objects + "]}";
}

std::string repeat(const std::string& s, int n) {
    std::string out;
    out.reserve(s.size() * static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

// Wraps a Monster in the given number of triggers, each the target of the one around it. A depth
// of 2 gives trigger, trigger, Monster. The text is put together in a loop, so 10000 levels cost
// the test itself no stack; only the program that reads the file has to cope with them.
std::string nestedTargets(int depth) {
    std::string entry = R"({"type":"Monster","x":2.5,"y":1.5})";
    std::string open, close;
    for (int i = 0; i < depth; ++i) {
        open += R"({"type":"ObjectActivationTrigger","x":2.5,"y":1.5,"target":)";
        close += "}";
    }
    // The opening parts and the closing braces were added in pairs, so the text is well-formed
    // JSON and can be refused for its depth alone.
    return withObjects(open + entry + close);
}

// The Tiled map of the fixtures with its legend text replaced.
std::string tiledMapWithLegend(const std::string& legendText) {
    std::ifstream in(std::string(LEAP_TEST_DIR) + "/fixtures/tiled/showcase.tmj", std::ios::binary);
    // The map is parsed and changed as JSON rather than as text, so the rest of the fixture stays
    // valid whatever the legend holds.
    leap::Json map = leap::Json::parse(in);
    for (auto& property : map["properties"])
        if (property["name"] == "legend") property["value"] = legendText;
    // The legend is JSON kept inside a string property. Writing the map out quotes it, so its
    // brackets add nothing to the depth of the map itself, and the nesting limit has to be applied
    // again when the legend text is parsed.
    return map.dump();
}

// The same map with two triggers that keep each other hidden.
std::string tiledMapWithTargetCycle() {
    std::ifstream in(std::string(LEAP_TEST_DIR) + "/fixtures/tiled/showcase.tmj", std::ios::binary);
    // The two objects take the ids 900 and 901, and 1801 - id gives the other one: 900 targets 901
    // and 901 targets 900. Following the targets from either would go round without end unless the
    // reader notices the loop.
    leap::Json map = leap::Json::parse(in);
    for (auto& layer : map["layers"])
        if (layer["type"] == "objectgroup")
            for (int id : {900, 901})
                layer["objects"].push_back(
                    {{"id", id},
                     {"name", ""},
                     {"type", "ObjectActivationTrigger"},
                     {"x", 40},
                     {"y", 8},
                     {"properties", {{{"name", "target"}, {"type", "object"}, {"value", 1801 - id}}}}});
    return map.dump();
}

// Returns the raw bytes, with no line-end conversion. A missing file reads as an empty string, so
// a saved game that was deleted fails the comparison just as a changed one does.
std::string readBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A saved game the runs must leave exactly as it is.
const std::string kSavedGame = R"({"format":1,"ints":{"gemsOwned":12,"levelsUnlocked":3,"starsLevel_1":2}})";

struct BadRun {
    // Used for the test's name and for its folder, so it must be unique among the cases and hold
    // only letters, digits and underscores, as GoogleTest requires of parameter names.
    const char* name;
    std::map<std::string, std::string> files;  // written into the case's folder
    std::string args;                          // "{dir}" stands for that folder
    // In these cases 1 means the level's content was refused; 2 means a file could not be read or
    // written, or an input script was wrong.
    int status;
    // "{dir}" is replaced here too, so a message can be checked together with the full path it
    // names.
    std::string says;  // part of the one error line
};

// Gives each case its own folder with a saved game, an assets folder without levels and a named
// pipe. The program under test runs against that folder, and the checks compare it with what was
// put there.
class BadInputRun : public ::testing::TestWithParam<BadRun> {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("leapling-bad-" + std::to_string(::getpid()) + "-" + GetParam().name);
        // Clears what an interrupted run may have left; an old pipe would make mkfifo fail and old
        // files could hide a missing one.
        fs::remove_all(dir);
        fs::create_directories(dir / "data");
        fs::create_directories(dir / "assets" / "levels");
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before the program is started.
        std::ofstream(dir / "data" / "prefs.json", std::ios::binary) << kSavedGame;
        // Nothing ever writes to it: opening it to read would wait for ever.
        ::mkfifo((dir / "pipe").c_str(), 0600);
    }
    void TearDown() override { fs::remove_all(dir); }

    // Works on its own copy of the text and searches again from the start after each replacement,
    // so several places are filled in: "--convert-level {dir}/pipe {dir}/out.json" takes two
    // rounds. It ends because the folder's path does not itself contain "{dir}".
    std::string expand(std::string args) const {
        for (std::size_t at; (at = args.find("{dir}")) != std::string::npos;)
            args.replace(at, 5, dir.string());
        return args;
    }

    fs::path dir;
};

// Runs the program once for each case and checks four things: the exit status, the message, the
// length of every line of output, and that the stored files are byte for byte as before.
TEST_P(BadInputRun, ExitsWithOneShortLineAndChangesNothingStored) {
    const BadRun& c = GetParam();
    // Written in binary, so the comparison at the end of the test sees exactly these bytes.
    for (const auto& [name, text] : c.files) std::ofstream(dir / name, std::ios::binary) << text;

    // An assets folder of its own, without level files: "--scene 4" has no file to read.
    ::setenv("LEAPLING_ASSETS", (dir / "assets").string().c_str(), 1);
    // The program inherits the environment, so the assets variable is set just before this call
    // and removed right after it; left in place, it would point later tests of the same process at
    // a folder that is gone. The data folder is passed for every case, since the saved game in it
    // must survive the run.
    const LeaplingRun run = runLeapling("--data-dir " + (dir / "data").string() + " " + expand(c.args), true);
    ::unsetenv("LEAPLING_ASSETS");

    // The output is cut to 2000 characters in the failure text, because a program that echoes a
    // bad file could print megabytes.
    EXPECT_EQ(run.status, c.status) << run.out.substr(0, 2000);
    EXPECT_NE(run.out.find(expand(c.says)), std::string::npos) << run.out.substr(0, 2000);
    std::istringstream lines(run.out);
    // Looks at every line, not only the one with the error. A message that quoted the two-megabyte
    // field name or the ten-megabyte key in full would break the limit of 400 characters.
    for (std::string line; std::getline(lines, line);)
        EXPECT_LT(line.size(), 400u) << "a line quotes too much: " << line.substr(0, 200);
    EXPECT_EQ(readBytes(dir / "data" / "prefs.json"), kSavedGame);
    // A store that is judged damaged is set aside under a name like this one, so the file's
    // absence shows that the good saved game was not mistaken for a bad one.
    EXPECT_FALSE(fs::exists(dir / "data" / "prefs.json.damaged-1"));
    // The bad input itself must not be repaired, moved or overwritten, not even by a conversion
    // that reads it.
    for (const auto& [name, text] : c.files) EXPECT_EQ(readBytes(dir / name), text) << name;
}

// The frame count bounds the run: should a bad level be accepted after all, the program ends after
// 20 frames and the case fails on its status instead of hanging.
const std::string kRun = "--headless --frames 20 --level-file {dir}/level.json";
// Starts from a level that loads, so the error can only come from the flag a case adds behind it.
const std::string kTiny =
    "--headless --frames 5 --level-file " + std::string(LEAP_TEST_DIR) + "/fixtures/tiny.json";

// The sample level is 4 wide and 2 high and positions may lie 64 beyond it, hence -64..68 for x
// and -64..66 for y. 1e39 fits a double but not a float, so the range check refuses it; 1e400 fits
// neither and already fails in the parser, at column 24 where the number starts. In the props case
// four levels are open before column 219; sixteen brackets reach level 20 at column 234, so column
// 235 is refused. /dev/zero has no end, and /dev/full can be opened but refuses the writes.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadInputRun,
    ::testing::Values(
        // Positions the physics cannot place: a float overflow, far away, a player far above.
        BadRun{"OverflowingX",
               {{"level.json", withObjects(R"({"type":"Monster","x":1e39,"y":1.5})")}},
               kRun,
               1,
               "level.json: objects[0].x: 1e+39 is outside the level (-64..68)"},
        BadRun{"FarX",
               {{"level.json", withObjects(R"({"type":"Monster","x":-1e7,"y":1.5})")}},
               kRun,
               1,
               "objects[0].x: -10000000.0 is outside the level"},
        BadRun{"PlayerFarUp",
               {{"level.json",
                 R"({"format":1,"number":1,"world":"green","theme":"overworld","timeLimit":300,)"
                 R"("music":1,"isWater":false,"tiles":["....","####"],"player":{"x":1.5,"y":1e6}})"}},
               kRun,
               1,
               "player.y: 1000000.0 is outside the level (-64..66)"},
        BadRun{"PatrolPointFarAway",
               {{"level.json",
                 withObjects(
                     R"({"type":"Monster","x":2.5,"y":1.5,"props":{"isSmart":true,"patrolLeft":-1e9}})")}},
               kRun,
               1,
               "objects[0].props.patrolLeft: -1000000000.0 is outside the level (-64..68)"},
        BadRun{"CheckedTooThroughCheckLevel",
               {{"level.json", withObjects(R"({"type":"Monster","x":1e39,"y":1.5})")}},
               "--check-level {dir}/level.json",
               1,
               "objects[0].x: 1e+39 is outside the level"},
        // Nesting and names that once took the stack or the memory.
        BadRun{"PropNested100000Deep",
               {{"level.json", withObjects(R"({"type":"Monster","x":2.5,"y":1.5,"props":{"MoveSpeed":)" +
                                           std::string(100000, '[') + std::string(100000, ']') + "}}")}},
               kRun,
               1,
               "level.json: line 1 col 235: arrays and objects nested deeper than 20 levels"},
        BadRun{"TenThousandNestedTargets",
               {{"level.json", nestedTargets(10000)}},
               kRun,
               1,
               "nested deeper than 20 levels"},
        BadRun{"TwoMegabyteFieldName",
               {{"level.json", kHead + "\"" + std::string(2000000, 'n') + "\":1}"}},
               kRun,
               1,
               "a field name of 2000000 bytes (at most 128)"},
        BadRun{
            "TiledMapWithoutLayers",
            {{"level.tmj",
              R"({"type":"map","orientation":"orthogonal","width":4,"height":2,"tilewidth":16,"tileheight":16})"}},
            "--check-level {dir}/level.tmj",
            1,
            "level.tmj: layers: the map has no layers"},
        BadRun{"TiledLegendTextNested100000Deep",
               {{"level.tmj", tiledMapWithLegend(std::string(30000, '[') + std::string(30000, ']'))}},
               "--headless --frames 20 --level-file {dir}/level.tmj",
               1,
               "level.tmj: map property legend: arrays and objects nested deeper than 20 levels"},
        BadRun{
            "GridTooWide",
            {{"level.json", R"({"format":1,"number":1,"world":"green","theme":"overworld","timeLimit":300,)"
                            R"("music":1,"isWater":false,"tiles":[")" +
                                std::string(20001, '.') + R"("],"player":{"x":1.5,"y":0.5}})"}},
            kRun,
            1,
            "tiles row 1: 20001 characters (at most 20000)"},
        // Only the player entry places the player.
        BadRun{"PlayerControllerInTheLegend",
               {{"level.json", kHead + R"("legend":{".":"PlayerController"}})"}},
               kRun,
               1,
               "legend..: PlayerController is placed only by the \"player\" entry"},
        BadRun{"PlayerControllerAsAnObject",
               {{"level.json", withObjects(R"({"type":"PlayerController","x":2.5,"y":1.5})")}},
               kRun,
               1,
               "objects[0].type: PlayerController is placed only by the \"player\" entry"},
        // Files that cannot be read: exit 2 for a run, and the checker says why.
        BadRun{"LevelFileIsAFolder",
               {},
               "--headless --level-file {dir}/data",
               2,
               "data: cannot be read (a folder)"},
        BadRun{"LevelFileIsADevice",
               {},
               "--headless --level-file /dev/zero",
               2,
               "/dev/zero: cannot be read (a device)"},
        BadRun{"LevelFileIsTooLarge",
               {{"level.json", std::string((8 << 20) + 1, ' ')}},
               kRun,
               2,
               "level.json: is larger than 8388608 bytes; not read"},
        BadRun{
            "CheckFileIsADevice", {}, "--check-level /dev/zero", 2, "/dev/zero: cannot be read (a device)"},
        BadRun{"CheckFileIsMissing",
               {},
               "--check-level {dir}/none.json",
               2,
               "none.json: cannot be read (No such file or directory)"},
        // A named pipe is never opened, wherever a file is read.
        BadRun{"LevelFileIsAPipe",
               {},
               "--headless --level-file {dir}/pipe",
               2,
               "pipe: cannot be read (a named pipe)"},
        BadRun{"CheckFileIsAPipe", {}, "--check-level {dir}/pipe", 2, "pipe: cannot be read (a named pipe)"},
        BadRun{"ConvertInputIsAPipe",
               {},
               "--convert-level {dir}/pipe {dir}/out.json",
               2,
               "pipe: cannot be read (a named pipe)"},
        BadRun{"InputIsAPipe",
               {},
               kTiny + " --input {dir}/pipe",
               2,
               "leapling: input script {dir}/pipe cannot be read (a named pipe)"},
        BadRun{"CheckTiledTargetCycle",
               {{"level.tmj", tiledMapWithTargetCycle()}},
               "--check-level {dir}/level.tmj",
               1,
               "level.tmj: object id 900: its target leads back to it"},
        BadRun{"ConvertTiledTargetCycle",
               {{"level.tmj", tiledMapWithTargetCycle()}},
               "--convert-level {dir}/level.tmj {dir}/level.json",
               1,
               "level.tmj: object id 900: its target leads back to it"},
        BadRun{"ConvertIntoAMissingFolder",
               {},
               "--convert-level " + std::string(LEAP_TEST_DIR) + "/fixtures/tiny.json {dir}/missing/out.json",
               2,
               "leapling: cannot write {dir}/missing/out.json (No such file or directory)"},
        BadRun{"NumberTooLargeForADouble",
               {{"level.json", kHead + "\"objects\":[\n {\"type\":\"Monster\",\"x\":1e400,\"y\":1.5}]}"}},
               kRun,
               1,
               "level.json: line 2 col 24: not valid JSON: number overflow parsing '1e400'"},
        BadRun{"SceneWithoutItsLevelFile",
               {},
               "--headless --scene 4",
               2,
               "{dir}/assets/levels/4.json: cannot be read (No such file or directory)"},
        BadRun{"InputIsAFolder",
               {},
               kTiny + " --input {dir}/data",
               2,
               "leapling: input script {dir}/data cannot be read (a folder)"},
        BadRun{"InputIsADevice",
               {},
               kTiny + " --input /dev/zero",
               2,
               "input script /dev/zero cannot be read (a device)"},
        BadRun{"TraceToAFullDisk",
               {},
               kTiny + " --trace /dev/full",
               2,
               "leapling: cannot write trace file /dev/full (No space left on device)"},
        BadRun{"TenMegabyteScriptTarget",
               {{"input.txt", "0 down " + std::string(10000000, 'k') + "\n"}},
               kTiny + " --input {dir}/input.txt",
               2,
               "input.txt:1: unknown key \"kkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk... (10000000 bytes)\""}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// Score values are bounded one by one; a level with very many of them still never wraps the
// level's score.
TEST(BadInputLimits, TheLevelScoreStopsAtTheTopInsteadOfWrapping) {
    LevelWorld world;
    // 2000000000 still fits an int, whose top is 2147483647, and leaves room for only 147483647
    // more.
    world.lm().IncreaseScore(2000000000, leap::Vec3{});
    // The plain sum would be 4000000000, and signed overflow is undefined in C++, so the addition
    // has to be limited before it happens. This call passes no position, so both ways of adding
    // score are covered.
    world.lm().IncreaseScore(2000000000);
    EXPECT_EQ(world.lm().scoreObtainedInLevel, INT_MAX);
}

}  // namespace
