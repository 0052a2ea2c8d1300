/*
 * Runs the solver as a child process and judges it by exit status and error text. A script it
 * finds is then fed to the game in headless mode, so a win counts when the game itself reports it
 * on its last JSON line. The tests expect status 0 for a win, 1 for a search that found none and 2
 * for a bad call or a file that cannot be read or written.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "RunLeapling.h"

namespace fs = std::filesystem;

namespace {

struct SolverRun {
    // Stays -1 when the process cannot be started or does not exit normally, so it matches none of
    // the statuses the tests expect.
    int status = -1;
    std::string errors;
};

SolverRun solve(const std::string& args) {
    // The order of the redirections matters: stderr is pointed at the pipe first, then stdout is
    // dropped. The other way round, both would go to /dev/null and errors would stay empty.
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

}  // namespace

TEST(Solver, FindsAWinAndAWinWithEveryCoinThatTheGameReplays) {
    const fs::path dir = fs::path(::testing::TempDir()) / "solver";
    fs::create_directories(dir);
    struct Case {
        const char* level;
        const char* flags;
        int stars;
    };
    // In water holding up swims one stroke; the coin under the ledge is reached only by going
    // past it and turning back down and left.
    const Case cases[] = {{"small.json", "--beam 16", 1},
                          {"small.json", "--beam 16 --stars", 3},
                          {"swim.json", "--beam 8 --stars --budget 500", 3}};
    // Numbers the scripts, found0.txt to found2.txt, so one case does not overwrite another's.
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
    // The walled level gives no win, so the best try goes to the --partial path. On Linux
    // /dev/full can be opened but writes to it fail for lack of space, and that failure gives
    // status 2 instead of 1.
    const SolverRun partial =
        solve("--level-file " + fixture("walled.json") + " --beam 8 --budget 1 --partial /dev/full");
    EXPECT_EQ(partial.status, 2);
    EXPECT_NE(partial.errors.find("cannot write /dev/full (No space left on device)"), std::string::npos)
        << partial.errors;
}
