/*
 * Drives a Log whose sink is a LogCapture and compares the captured level and text pairs with what
 * the minimum level should let through, including reasons held back until a warning or error.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/Log.h"

using leap::Log;
using leap::LogCapture;
using leap::LogLevel;

TEST(LogTest, SinkGetsLinesAtOrAboveTheMinimumLevel) {
    LogCapture capture;
    Log log;
    log.setSink(capture.sink());
    log.debug("hidden detail");
    log.info("level loaded");
    // Raising the minimum midway splits the two info calls: the first is captured, the second is
    // not. With the debug line hidden from the start, two of four calls remain.
    log.setMinimumLevel(LogLevel::Warning);
    log.info("also hidden");
    log.error("file is damaged");

    ASSERT_EQ(capture.lines.size(), 2u);
    EXPECT_EQ(capture.lines[0].first, LogLevel::Info);
    EXPECT_EQ(capture.lines[1].first, LogLevel::Error);
    EXPECT_TRUE(capture.contains("damaged"));
    EXPECT_FALSE(capture.contains("hidden"));
}

// A reason comes with the warning or error it explains, also where ordinary lines are hidden;
// held back, it shows once, and never without such a line.
TEST(LogTest, AReasonComesWithTheLineItExplains) {
    struct Case {
        LogLevel minimum;
        bool followed;
        std::vector<std::pair<LogLevel, std::string>> lines;
    } cases[] = {
        {LogLevel::Info,
         true,
         {{LogLevel::Info, "why"}, {LogLevel::Info, "ordinary"}, {LogLevel::Error, "what"}, {LogLevel::Error, "again"}}},
        {LogLevel::Warning, true, {{LogLevel::Info, "why"}, {LogLevel::Error, "what"}, {LogLevel::Error, "again"}}},
        {LogLevel::Warning, false, {}},
        {LogLevel::Info, false, {{LogLevel::Info, "why"}, {LogLevel::Info, "ordinary"}}},
    };
    for (const Case& c : cases) {
        LogCapture capture;
        Log log;
        log.setSink(capture.sink());
        log.setMinimumLevel(c.minimum);
        // At minimum Warning the reason waits, then comes just before "what", still marked Info;
        // "again" brings no second copy. At minimum Info it shows at once and is not repeated
        // before the error.
        log.reason("why");
        log.info("ordinary");
        if (c.followed) {
            log.error("what");
            log.error("again");
        }
        EXPECT_EQ(capture.lines, c.lines) << static_cast<int>(c.minimum) << c.followed;
    }
}
