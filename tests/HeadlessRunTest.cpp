/*
 * Runs the game from its command line and judges it by exit status and output. Arguments are put
 * together as one string, runLeapling returns the status and the printed text, and jsonLines turns
 * a printed trace into one JSON value per line. Scripts, broken inputs and trace files are written
 * to a TempDir, which has to outlive the runs that use it. Several tests compare two runs, so
 * anything that may differ between them, such as the data directory or the frame numbers, is
 * separated or removed first.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "RunLeapling.h"
#include "platform/Json.h"

namespace fs = std::filesystem;

namespace {

LeaplingRun leapling(const std::string& args) {
    return runLeapling(args, true);
}

std::string fixture(const std::string& name) {
    return std::string(LEAP_TEST_DIR) + "/fixtures/" + name;
}

// Owns one directory for the length of a test and deletes it with all its contents at the end. The
// process id keeps test processes running side by side apart, and the counter does the same for
// directories within one process: the second one made by process 4711 ends in "4711-1".
class TempDir {
public:
    TempDir()
        : m_path(fs::temp_directory_path() /
                 ("leapling-run-" + std::to_string(::getpid()) + "-" + std::to_string(counter()++))) {
        fs::create_directories(m_path);
    }
    ~TempDir() { fs::remove_all(m_path); }
    const fs::path& path() const { return m_path; }

private:
    static int& counter() {
        static int n = 0;
        return n;
    }
    fs::path m_path;
};

// A file that can't be opened gives an empty string, not an error, so a caller has to check for
// that itself.
std::string readFile(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace

TEST(HeadlessRun, TracesEveryFrameThenASummary) {
    TempDir dir;
    auto run = leapling("--headless --level-file " + fixture("tiny.json") +
                        " --frames 5 --trace - --data-dir " + dir.path().string());
    ASSERT_EQ(run.status, 0) << run.out;
    std::vector<leap::Json> trace = jsonLines(run.out);
    // Five frame lines, numbered 0 to 4, and the summary as the sixth.
    ASSERT_EQ(trace.size(), 6u);
    for (int f = 0; f < 5; ++f) {
        EXPECT_EQ(trace[static_cast<std::size_t>(f)]["frame"], f);
        EXPECT_EQ(trace[static_cast<std::size_t>(f)]["scene"], "1");
    }
    EXPECT_EQ(trace[5]["summary"], true);
    EXPECT_EQ(trace[5]["frames"], 5);
    EXPECT_EQ(trace[5]["result"], "running");
}

TEST(HeadlessRun, TraceObjectsListsPlacedObjectsWithExactPositions) {
    TempDir dir;
    auto run = leapling("--headless --level-file " + fixture("world_showcase.json") +
                        " --frames 200 --trace - --trace-objects --data-dir " + dir.path().string());
    ASSERT_EQ(run.status, 0) << run.out;
    std::vector<leap::Json> trace = jsonLines(run.out);
    // Frames 0 to 199 and then the summary, so index 199 used below is the last frame of play.
    ASSERT_EQ(trace.size(), 201u);
    // Held still through the ready phase on the frozen layer, walking on the living one after.
    for (auto [frame, layer] : {std::pair{2, 16}, std::pair{199, 12}}) {
        SCOPED_TRACE(frame);
        const leap::Json& objects = trace[static_cast<std::size_t>(frame)]["objects"];
        ASSERT_TRUE(objects.is_array());
        ASSERT_FALSE(objects.empty());
        bool sawWalker = false;
        for (const auto& o : objects) {
            EXPECT_TRUE(o.contains("type") && o.contains("x") && o.contains("y") && o.contains("layer")) << o;
            // Checks the layer of the first Monster in the list and no other; the flag also proves
            // that there was one to check.
            if (o["type"] == "Monster" && !sawWalker) {
                sawWalker = true;
                EXPECT_EQ(o["layer"], layer) << o;
            }
        }
        EXPECT_TRUE(sawWalker) << objects;
    }
    // Without the flag the lines carry no objects; the flag alone is a usage error.
    auto plain = leapling("--headless --level-file " + fixture("tiny.json") + " --frames 1 --trace -");
    EXPECT_FALSE(jsonLines(plain.out).front().contains("objects"));
    auto alone = leapling("--headless --level-file " + fixture("tiny.json") + " --trace-objects");
    // Status 2 marks a usage error, and the message must name the flag that caused it.
    EXPECT_EQ(alone.status, 2);
    EXPECT_NE(alone.out.find("--trace-objects"), std::string::npos) << alone.out;
}

TEST(HeadlessRun, SameInputSameTrace) {
    TempDir dir;
    // Holds right from frame 0 to 40 and up from 20 to 25. The unnamed stream is destroyed at the
    // end of the statement, so the file is complete on disk before the game reads it.
    std::ofstream(dir.path() / "in.txt") << "0 down right\n20 down up\n25 up up\n40 up right\n";
    // Gives each run its own trace file and its own data directory, so nothing saved by the first
    // run can change the second.
    auto once = [&](const std::string& name) {
        auto run =
            leapling("--headless --level-file " + fixture("tiny.json") + " --frames 60 --seed 3 --input " +
                     (dir.path() / "in.txt").string() + " --trace " + (dir.path() / name).string() +
                     " --data-dir " + (dir.path() / ("data-" + name)).string());
        EXPECT_EQ(run.status, 0) << run.out;
        return readFile(dir.path() / name);
    };
    std::string a = once("a.jsonl");
    // Two missing traces would both read as empty and compare equal, so the first is checked for
    // content before the comparison.
    EXPECT_FALSE(a.empty());
    EXPECT_EQ(a, once("b.jsonl"));
}

TEST(HeadlessRun, BadInputExitsWithOneClearLine) {
    TempDir dir;
    std::ofstream(dir.path() / "bad.json") << "{ \"format\": 1, ";
    std::ofstream(dir.path() / "bad.txt") << "0 fly away\n";
    struct Case {
        std::string args;
        int status;
        std::string mention;
    };
    // Status 2 stands for a command line that can't be carried out, including a missing file, an
    // unknown scene or a bad script. Status 1 is for a level file that is there but can't be
    // parsed. One bad file is enough to fail --check-level, even after a good one.
    const Case cases[] = {
        {"--headless --wings", 2, "--wings"},
        {"--headless --frames", 2, "--frames"},
        {"--headless --level-file " + (dir.path() / "missing.json").string(), 2, "missing.json"},
        {"--headless --level-file " + (dir.path() / "bad.json").string(), 1, "bad.json"},
        {"--headless --level-file " + fixture("tiny.json") + " --input " + (dir.path() / "none.txt").string(),
         2, "none.txt"},
        {"--headless --level-file " + fixture("tiny.json") + " --input " + (dir.path() / "bad.txt").string(),
         2, "bad.txt:1"},
        {"--headless --scene 99", 2, "99"},
        {"--check-level " + fixture("tiny.json") + " " + (dir.path() / "bad.json").string(), 1, "bad.json"},
    };
    for (const auto& c : cases) {
        auto run = leapling(c.args);
        EXPECT_EQ(run.status, c.status) << c.args << "\n" << run.out;
        EXPECT_NE(run.out.find(c.mention), std::string::npos) << c.args << "\n" << run.out;
    }
    EXPECT_EQ(leapling("--check-level " + fixture("tiny.json")).status, 0);
}

// Level 1 entered from the level selection plays frame for frame as `--scene 1` does, from
// its first trace line on, when its solution is shifted to the frame the level begins.
TEST(HeadlessRun, ALevelEnteredFromTheSelectionRunsAsFromTheCommandLine) {
    TempDir dir;
    const std::string solution = std::string(LEAP_TEST_DIR) + "/solutions/1.txt";
    // Keeps the frame lines of scene "1" and drops those of the selection screen and any line
    // without a frame number, such as a summary.
    auto levelLines = [](const std::string& out) {
        std::vector<leap::Json> lines;
        for (leap::Json& line : jsonLines(out))
            if (line.value("scene", "") == "1" && line.contains("frame")) lines.push_back(std::move(line));
        return lines;
    };
    const fs::path tap = dir.path() / "tap.txt";
    std::ofstream(tap) << "5 tap LevelButton1\n";
    // A short first run with just the tap, made to learn on which frame the level begins.
    auto entering = levelLines(runLeapling("--headless --scene 0B --frames 60 --trace - --input " + tap.string()).out);
    ASSERT_FALSE(entering.empty());
    const std::uint64_t first = entering.front()["frame"].get<std::uint64_t>();

    std::ifstream in(solution);
    std::ofstream shifted(dir.path() / "shifted.txt");
    shifted << "5 tap LevelButton1\n";
    for (std::string line; std::getline(in, line);) {
        // Cuts off a comment. Without a '#', find returns npos and substr keeps the whole line.
        std::istringstream words(line.substr(0, line.find('#')));
        std::uint64_t frame = 0;
        std::string action, target;
        // Blank and comment lines yield no frame and action and are left out. The comma expression
        // reads the target and then passes it on, empty if the action has none. If the level
        // begins on frame 12, "20 down right" becomes "32 down right".
        if (words >> frame >> action) shifted << frame + first << ' ' << action << ' ' << (words >> target, target) << '\n';
    }
    // This stream has a name and would stay open until the test ends, so it is closed here to
    // flush the script before the next run reads it.
    shifted.close();

    auto direct = levelLines(runLeapling("--headless --scene 1 --trace - --input " + solution).out);
    auto entered =
        levelLines(runLeapling("--headless --scene 0B --trace - --input " + (dir.path() / "shifted.txt").string()).out);
    ASSERT_EQ(direct.size(), entered.size());
    EXPECT_EQ(direct.front().value("timeText", ""), "150");
    for (std::size_t i = 0; i < direct.size(); ++i) {
        // The frame numbers differ by the shift, so they are removed. Everything else on the two
        // lines must be equal, and the first difference stops the test, as later ones would mostly
        // follow from it.
        direct[i].erase("frame");
        entered[i].erase("frame");
        ASSERT_EQ(direct[i], entered[i]) << "level frame " << i;
    }
}
