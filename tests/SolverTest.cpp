#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "RunLeapling.h"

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

}  // namespace

TEST(Solver, FindsAWinAndAWinWithEveryCoinThatTheGameReplays) {
    const fs::path dir = fs::path(::testing::TempDir()) / "solver";
    fs::create_directories(dir);
    struct Case {
        const char* flags;
        int stars;
    };
    for (const Case& c : {Case{"", 1}, Case{"--stars", 3}}) {
        const std::string script = (dir / (std::string("small") + c.flags + ".txt")).string();
        const SolverRun found =
            solve("--level-file " + fixture("small.json") + " --beam 16 " + c.flags + " --out " + script);
        ASSERT_EQ(found.status, 0) << found.errors;
        const auto replay =
            runLeapling("--headless --level-file " + fixture("small.json") + " --input " + script);
        const auto lines = jsonLines(replay.out);
        ASSERT_FALSE(lines.empty()) << replay.out;
        EXPECT_EQ(lines.back()["result"], "won") << c.flags;
        EXPECT_GE(lines.back()["stars"].get<int>(), c.stars) << c.flags;
    }
}

TEST(Solver, SaysSoWhenNoWinIsFound) {
    const SolverRun none = solve("--level-file " + fixture("walled.json") + " --beam 8");
    EXPECT_EQ(none.status, 1);
    EXPECT_NE(none.errors.find("found no win"), std::string::npos) << none.errors;
    EXPECT_EQ(solve("--beam 8").status, 2);
    EXPECT_EQ(solve("--level-file " + fixture("missing.json")).status, 2);
}
