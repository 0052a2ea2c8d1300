/*
 * Checks that a log passes its sink messages from Info up at first, and from the minimum level up
 * once one is set.
 */
#include <gtest/gtest.h>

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
    log.setMinimumLevel(LogLevel::Warning);
    log.info("also hidden");
    log.error("file is damaged");

    ASSERT_EQ(capture.lines.size(), 2u);
    EXPECT_EQ(capture.lines[0].first, LogLevel::Info);
    EXPECT_EQ(capture.lines[1].first, LogLevel::Error);
    EXPECT_TRUE(capture.contains("damaged"));
    // Both dropped messages contain this word.
    EXPECT_FALSE(capture.contains("hidden"));
}
