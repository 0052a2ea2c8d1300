#include <gtest/gtest.h>
#include <unistd.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <variant>
#include <vector>

#include "RunLeapling.h"
#include "app/InputScript.h"

namespace fs = std::filesystem;

namespace {

struct SolverRun {
    int status = -1;
    std::string errors;
};

SolverRun solve(const std::string& args) {
    const std::string command = std::string(LEAP_SOLVER) + " " + args + " 2>&1 >/dev/null";
    SolverRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    char buffer[4096];
    while (std::size_t n = fread(buffer, 1, sizeof buffer, pipe)) run.errors.append(buffer, n);
    const int raw = pclose(pipe);
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return run;
}

std::string fixture(const std::string& name) {
    return std::string(LEAP_TEST_DIR) + "/fixtures/solver/" + name;
}

std::vector<InputEvent> scriptEvents(const std::string& path) {
    auto parsed = loadInputScript(path);
    if (auto* error = std::get_if<InputScriptError>(&parsed)) {
        ADD_FAILURE() << error->message;
        return {};
    }
    return std::get<std::vector<InputEvent>>(std::move(parsed));
}

// The number the solver printed after `label`, as in "furthest x 21.5".
double printed(const std::string& text, const std::string& label) {
    const auto at = text.find(label);
    return at == std::string::npos ? -1 : std::stod(text.substr(at + label.size()));
}

}  // namespace

TEST(Solver, FindsAWinAndAWinWithEveryCoinThatTheGameReplays) {
    const fs::path dir = fs::path(::testing::TempDir()) / ("solver-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    struct Case {
        const char* level;
        const char* flags;
        int stars;
    };
    // In water holding up swims one stroke; the coin under the ledge is reached only by going
    // past it and turning back down and left.
    // Boxes pay their coins when knocked from below (the hidden one too, the one of five
    // coins only while its time lasts), and the coin high up is reached from the spring alone.
    const Case cases[] = {{"small.json", "--beam 16", 1},
                          {"small.json", "--beam 16 --stars", 3},
                          {"boxes.json", "--beam 16 --stars", 3},
                          {"swim.json", "--beam 8 --stars --budget 500", 3}};
    int n = 0;
    for (const Case& c : cases) {
        const std::string script = (dir / ("found" + std::to_string(n++) + ".txt")).string();
        const std::string label = std::string(c.level) + " " + c.flags;
        const SolverRun found =
            solve("--level-file " + fixture(c.level) + " " + c.flags + " --out " + script);
        ASSERT_EQ(found.status, 0) << label << "\n" << found.errors;
        const auto replay = runLeapling("--headless --level-file " + fixture(c.level) + " --input " + script);
        const auto lines = jsonLines(replay.out);
        ASSERT_FALSE(lines.empty()) << replay.out;
        EXPECT_EQ(lines.back()["result"], "won") << label;
        EXPECT_GE(lines.back()["stars"].get<int>(), c.stars) << label;
    }
}

TEST(Solver, SaysSoWhenNoWinIsFound) {
    const SolverRun none = solve("--level-file " + fixture("walled.json") + " --beam 8");
    EXPECT_EQ(none.status, 1);
    EXPECT_NE(none.errors.find("found no win"), std::string::npos) << none.errors;
    EXPECT_EQ(solve("--beam 8").status, 2);
    EXPECT_EQ(solve("--level-file " + fixture("missing.json")).status, 2);
}

// A script that cannot be written is reported, whether it is the win or the best try.
TEST(Solver, AScriptThatCannotBeWrittenIsReported) {
    const SolverRun partial =
        solve("--level-file " + fixture("walled.json") + " --beam 8 --budget 1 --partial /dev/full");
    EXPECT_EQ(partial.status, 2);
    EXPECT_NE(partial.errors.find("cannot write /dev/full (No space left on device)"), std::string::npos)
        << partial.errors;
}

TEST(Solver, APartialScriptEndsWhereItsBestTryStood) {
    // Nobody reaches the flag before the clock runs out; the best try runs right all the way,
    // so its keys last changed long before it stopped.
    const std::string partial = (fs::path(::testing::TempDir()) / ("corridor-partial-" + std::to_string(::getpid()) + ".txt")).string();
    const SolverRun none =
        solve("--level-file " + fixture("corridor.json") + " --beam 8 --partial " + partial);
    ASSERT_EQ(none.status, 1) << none.errors;
    const double furthest = printed(none.errors, "furthest x ");
    ASSERT_GT(furthest, 10) << none.errors;
    const std::vector<InputEvent> events = scriptEvents(partial);
    ASSERT_FALSE(events.empty());
    const std::uint64_t end = events.back().frame;
    const auto replay = runLeapling("--headless --level-file " + fixture("corridor.json") + " --input " +
                                    partial + " --frames " + std::to_string(end + 1) + " --trace -");
    const auto lines = jsonLines(replay.out);
    ASSERT_GE(lines.size(), 2u) << replay.out;
    const leap::Json& last = lines[lines.size() - 2];
    EXPECT_EQ(last["frame"].get<std::uint64_t>(), end);
    EXPECT_NEAR(last["player"]["x"].get<double>(), furthest, 0.01) << "the script ends at frame " << end;
}

TEST(Solver, GoesOnFromWhereAScriptEnds) {
    const fs::path dir = fs::path(::testing::TempDir()) / ("solver-from-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const std::string partial = (dir / "partial.txt").string();
    ASSERT_EQ(solve("--level-file " + fixture("corridor.json") + " --beam 8 --partial " + partial).status, 1);
    const std::vector<InputEvent> prefix = scriptEvents(partial);
    ASSERT_FALSE(prefix.empty());

    // The same corridor with time enough: the search takes the partial run up where it stopped.
    const std::string won = (dir / "won.txt").string();
    const SolverRun found = solve("--level-file " + fixture("corridor_long.json") + " --beam 8 --from " +
                                  partial + " --out " + won);
    ASSERT_EQ(found.status, 0) << found.errors;
    const std::vector<InputEvent> events = scriptEvents(won);
    ASSERT_GT(events.size(), prefix.size());
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        EXPECT_EQ(events[i].frame, prefix[i].frame) << "line " << i;
        EXPECT_EQ(events[i].target, prefix[i].target) << "line " << i;
    }
    for (std::size_t i = prefix.size(); i < events.size(); ++i)
        EXPECT_GT(events[i].frame, prefix.back().frame) << "line " << i;
    const auto replay =
        runLeapling("--headless --level-file " + fixture("corridor_long.json") + " --input " + won);
    const auto lines = jsonLines(replay.out);
    ASSERT_FALSE(lines.empty()) << replay.out;
    EXPECT_EQ(lines.back()["result"], "won");

    struct Case {
        const char* script;
        int status;
        const char* says;
    };
    // A run already over has nothing to go on from; a script that is not there is a bad
    // command line.
    const std::string lost = (dir / "lost.txt").string();
    std::ofstream(lost) << "0 down right\n400 down right\n";
    const Case cases[] = {{"lost.txt", 1, "is lost by its last frame, 400"},
                          {"missing.txt", 2, "missing.txt"}};
    for (const Case& c : cases) {
        const SolverRun run = solve("--level-file " + fixture("corridor.json") + " --beam 8 --from " +
                                    (dir / c.script).string());
        EXPECT_EQ(run.status, c.status) << c.script << "\n" << run.errors;
        EXPECT_NE(run.errors.find(c.says), std::string::npos) << c.script << "\n" << run.errors;
    }
}
