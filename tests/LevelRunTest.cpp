#include <gtest/gtest.h>

#include "RunLeapling.h"

#include <sstream>
#include <string>
#include <vector>

#include "platform/Json.h"

namespace {

std::string fixture(const std::string& name) {
    return std::string(LEAP_TEST_DIR) + "/fixtures/" + name;
}

// The trace lines of a headless run, summary last; standard error is left out.
std::vector<leap::Json> traceOf(const std::string& args) {
    return jsonLines(runLeapling("--headless --trace - " + args).out);
}

}  // namespace

TEST(LevelRun, PauseResumeBackgroundAndTimeOut) {
    auto trace = traceOf("--level-file " + fixture("short_time.json") + " --input " +
                         fixture("pause_and_time_out.txt"));
    ASSERT_GT(trace.size(), 2u);
    std::vector<int> states;
    for (std::size_t i = 0; i + 1 < trace.size(); ++i) {
        int s = trace[i]["gameState"];
        if (states.empty() || states.back() != s) states.push_back(s);
    }
    EXPECT_EQ(states, (std::vector<int>{1, 2, 5, 2, 5, 2, 3}));

    const leap::Json& last = trace[trace.size() - 2];
    EXPECT_EQ(last["timeText"], "000");
    EXPECT_LE(last["GameSecLeft"].get<double>(), -1.0);
    EXPECT_EQ(last["hurryUp"], true);
    EXPECT_EQ(last["scoreText"], "000000");
    EXPECT_EQ(last["gems"], 0);
    // While paused the clock stands still.
    for (std::size_t i = 1; i + 1 < trace.size(); ++i) {
        if (trace[i]["gameState"] == 5 && trace[i - 1]["gameState"] == 5) {
            EXPECT_EQ(trace[i]["GameSecLeft"], trace[i - 1]["GameSecLeft"]) << "frame " << i;
        }
    }

    const leap::Json& summary = trace.back();
    EXPECT_EQ(summary["summary"], true);
    EXPECT_EQ(summary["result"], "lost");
}

// A pause undone in the frame it began still ends in play, and the next pause and resume of
// the ordinary kind work as before.
TEST(LevelRun, PauseAndResumeInOneFrameEndInPlay) {
    auto trace = traceOf("--frames 400 --level-file " + fixture("tiny.json") + " --input " +
                         fixture("pause_resume_same_frame.txt"));
    ASSERT_EQ(trace.size(), 401u);
    std::vector<int> states;
    for (std::size_t i = 0; i + 1 < trace.size(); ++i) {
        int s = trace[i]["gameState"];
        if (states.empty() || states.back() != s) states.push_back(s);
    }
    EXPECT_EQ(states, (std::vector<int>{1, 2, 5, 2}));
    EXPECT_EQ(trace[130]["gameState"], 2);
    EXPECT_LT(trace[190]["GameSecLeft"].get<double>(), trace[131]["GameSecLeft"].get<double>());
    EXPECT_LT(trace[399]["GameSecLeft"].get<double>(), trace[280]["GameSecLeft"].get<double>());
}
