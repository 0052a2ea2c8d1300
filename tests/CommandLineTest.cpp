/*
 * Checks two parsers that each return a variant, either the parsed value or an error carrying a
 * message. The good inputs are read back field by field. The bad ones sit in tables that pair an
 * input with a fragment its message has to contain, so the rest of the wording can change without
 * breaking a test.
 */
#include <gtest/gtest.h>

#include "app/CommandLine.h"
#include "app/InputScript.h"

namespace {

// Taking the vector by value lets a test write its arguments as a plain braced list.
std::variant<RunOptions, CommandLineError> parse(std::vector<std::string> args) { return parseCommandLine(args); }

}  // namespace

TEST(CommandLine, ReadsEveryFlag) {
    auto r = parse({"--headless", "--level-file", "l.json", "--frames", "120", "--input", "in.txt", "--trace", "-",
                    "--data-dir", "/tmp/d", "--seed", "7"});
    ASSERT_TRUE(std::holds_alternative<RunOptions>(r));
    const auto& o = std::get<RunOptions>(r);
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(*o.levelFile, "l.json");
    EXPECT_EQ(*o.frames, 120u);
    EXPECT_EQ(*o.input, "in.txt");
    EXPECT_EQ(*o.trace, "-");
    EXPECT_EQ(*o.dataDir, "/tmp/d");
    EXPECT_EQ(o.seed, 7u);
    // One --check-level collects both file names after it, in the order given.
    auto check = parse({"--check-level", "a.json", "b.json"});
    EXPECT_EQ(std::get<RunOptions>(check).checkLevel, (std::vector<std::string>{"a.json", "b.json"}));
}

TEST(CommandLine, BadFlagsNameTheFlag) {
    struct Case {
        std::vector<std::string> args;
        std::string mention;
    };
    // The rows cover an unknown flag, missing values, bad numbers and bad combinations. The two
    // combination rows look for the other flag of the pair: --scene with a level file has to
    // mention --level-file, and --screenshot alone has to mention --frames.
    const Case cases[] = {
        {{"--fly"}, "--fly"},
        {{"--frames"}, "--frames"},
        {{"--frames", "ten"}, "ten"},
        {{"--frames", "-3"}, "--frames"},
        {{"--seed", "1x"}, "--seed"},
        {{"--scene"}, "--scene"},
        {{"--scene", "3", "--level-file", "x.json"}, "--level-file"},
        {{"--screenshot", "a.png"}, "--frames"},
        {{"--check-level"}, "--check-level"},
    };
    for (const auto& c : cases) {
        auto r = parse(c.args);
        // Stops at the first row that parses after all, since std::get on the wrong alternative
        // below would throw.
        ASSERT_TRUE(std::holds_alternative<CommandLineError>(r)) << c.args.front();
        EXPECT_NE(std::get<CommandLineError>(r).message.find(c.mention), std::string::npos)
            << std::get<CommandLineError>(r).message;
    }
}

TEST(InputScriptFile, ParsesEventsAndComments) {
    // Seven lines give five events: the comment line and the blank one count for nothing, and the
    // comment after the tap is cut off its target.
    auto r = parseInputScript("# a run\n0 down right\n12 tap JumpButton  # jump\n\n30 pause\n31 resume\n40 up right\n",
                              "s.txt");
    ASSERT_TRUE(std::holds_alternative<std::vector<InputEvent>>(r));
    const auto& events = std::get<std::vector<InputEvent>>(r);
    ASSERT_EQ(events.size(), 5u);
    EXPECT_EQ(events[1].frame, 12u);
    EXPECT_EQ(events[1].action, InputEvent::Action::Tap);
    EXPECT_EQ(events[1].target, "JumpButton");
    EXPECT_EQ(events[2].action, InputEvent::Action::Pause);

    // A recording's seed line, anywhere among the events; a script without one has none.
    std::optional<std::uint64_t> seed = 9;
    // The seed starts at 9 so that both outcomes show: 42 proves the line was read, and the empty
    // optional after the next call proves that a script without a seed line clears the old value.
    // The seed line itself is not an event, hence two events.
    auto seeded = parseInputScript("0 down right\nseed 42\n5 up right\n", "s.txt", &seed);
    ASSERT_TRUE(std::holds_alternative<std::vector<InputEvent>>(seeded));
    EXPECT_EQ(std::get<std::vector<InputEvent>>(seeded).size(), 2u);
    EXPECT_EQ(seed, 42u);
    parseInputScript("0 down right\n", "s.txt", &seed);
    EXPECT_EQ(seed, std::nullopt);
}

TEST(InputScriptFile, ErrorsNameTheLine) {
    // Lines count from 1, and frames may not run backwards, as 5 followed by 3 does. A second seed
    // is reported at its own line, 3, even with an event between the two.
    const std::pair<const char*, const char*> cases[] = {
        {"x down left", "s.txt:1:"},
        {"0 down left\n1 jump left", "s.txt:2: unknown action"},
        {"0 down sideways", "unknown key"},
        {"0 tap", "needs a target"},
        {"0 pause now", "takes no target"},
        {"5 down left\n3 up left", "comes after"},
        {"0 down left extra", "unexpected"},
        {"seed x", "s.txt:1: \"seed\" wants one whole number"},
        {"seed 1 2", "wants one whole number"},
        {"seed 1\n0 down left\nseed 2", "s.txt:3: the seed is given twice"},
    };
    for (const auto& [text, mention] : cases) {
        // No seed pointer is passed here, yet the faulty seed lines still have to be reported.
        auto r = parseInputScript(text, "s.txt");
        ASSERT_TRUE(std::holds_alternative<InputScriptError>(r)) << text;
        EXPECT_NE(std::get<InputScriptError>(r).message.find(mention), std::string::npos)
            << std::get<InputScriptError>(r).message;
    }
}
