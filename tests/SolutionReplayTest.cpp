#include <gtest/gtest.h>

#include "RunLeapling.h"

#include <filesystem>
#include <string>

#include "platform/Json.h"

namespace fs = std::filesystem;

namespace {

// The last line of a headless run: its summary.
leap::Json summaryOf(const std::string& args) {
    std::vector<leap::Json> lines = jsonLines(runLeapling("--headless " + args).out);
    return lines.empty() ? leap::Json() : lines.back();
}

}  // namespace

// Every shipped level has a solution script, and the script still wins it with three stars:
// every coin of the level is collected, which proves every coin reachable.
TEST(Solutions, EveryShippedLevelIsWonWithThreeStarsByItsScript) {
    fs::path levels = fs::path(LEAP_TEST_DIR).parent_path() / "assets" / "levels";
    fs::path solutions = fs::path(LEAP_TEST_DIR) / "solutions";
    int replayed = 0;
    for (const auto& entry : fs::directory_iterator(levels)) {
        if (entry.path().extension() != ".json") continue;
        std::string number = entry.path().stem().string();
        fs::path script = solutions / (number + ".txt");
        SCOPED_TRACE("level " + number);
        ASSERT_TRUE(fs::exists(script)) << "no solution script " << script;
        fs::path data = fs::temp_directory_path() / ("leapling-solution-" + number + "-" + std::to_string(::getpid()));
        fs::remove_all(data);
        leap::Json summary = summaryOf("--scene " + number + " --input " + script.string() + " --data-dir " +
                                       data.string());
        fs::remove_all(data);
        ASSERT_TRUE(summary.is_object()) << "no summary line";
        EXPECT_EQ(summary["result"], "won") << summary.dump();
        EXPECT_EQ(summary["stars"], 3) << summary.dump();
        ++replayed;
    }
    EXPECT_GT(replayed, 0);
}
