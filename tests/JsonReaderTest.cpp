/*
 * Feeds short texts to the JSON reader under tight limits and checks that it gives back a value,
 * or else a position and a reason. Each row of the table becomes one test named after the row, and
 * the shared test body picks its branch by whether the row expects an error.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/JsonReader.h"

using leap::JsonLimits;
using leap::JsonReader;

namespace {

// Nesting depth, bytes in a field name and bytes in a string, small enough for a row to sit
// exactly at a limit or one past it.
constexpr JsonLimits kLimits{3, 4, 8};

struct ReadCase {
    const char* name;
    std::string text;
    const char* where;  // empty: read as JSON
    const char* error;
};

class JsonReaderTest : public ::testing::TestWithParam<ReadCase> {};

TEST_P(JsonReaderTest, RefusesWhatBreaksALimitAndSaysWhere) {
    const ReadCase& c = GetParam();
    const auto read = JsonReader::read(c.text, kLimits);
    if (!*c.error) {
        EXPECT_TRUE(read.value) << read.where << ": " << read.error;
        return;
    }
    EXPECT_FALSE(read.value);
    EXPECT_EQ(read.where, c.where);
    EXPECT_NE(read.error.find(c.error), std::string::npos) << read.error;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, JsonReaderTest,
    ::testing::Values(
        ReadCase{"AtTheDepthLimit", R"({"a":[{}]})", "", ""},
        ReadCase{"PastTheDepthLimit", "{\"a\":\n [[[1]]]}", "line 2 col 4",
                 "arrays and objects nested deeper than 3 levels"},
        // Brackets and quotes inside strings are text, not nesting.
        ReadCase{"BracketsInAString", R"(["[[[{{"])", "", ""},
        ReadCase{"EscapedQuoteInAString", R"(["\"[[[["])", "", ""},
        ReadCase{"NameAtTheLimit", R"({"abcd":1})", "", ""},
        ReadCase{"NameTooLong", R"({"abcde" : 1})", "line 1 col 2", "a field name of 5 bytes (at most 4)"},
        ReadCase{"StringTooLong", R"(["123456789"])", "line 1 col 2", "a string of 9 bytes (at most 8)"},
        ReadCase{"NotJson", "{\"a\":\n }", "line 2 col 2", "not valid JSON: syntax error"},
        ReadCase{"Unterminated", R"(["abc)", "line 1 col 6", "not valid JSON"},
        ReadCase{"NumberOverflow", "[1,\n  -1e400]", "line 2 col 3", "not valid JSON: number overflow"},
        ReadCase{"TrailingText", "[1] x", "line 1 col 5", "not valid JSON: syntax error"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
