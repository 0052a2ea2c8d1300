#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

#include "RunLeapling.h"
#include "content/prefabs/PlayerAnimation.h"
#include "platform/Camera.h"
#include "platform/Json.h"
#include "player/PlayerController.h"

namespace fs = std::filesystem;

namespace {

const fs::path kLevels = fs::path(LEAP_TEST_DIR).parent_path() / "assets" / "levels";
const fs::path kSolutions = fs::path(LEAP_TEST_DIR) / "solutions";

// The numbers of the files in a folder with the given extension, in order.
std::vector<int> numbersIn(const fs::path& folder, const std::string& extension) {
    std::vector<int> numbers;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string stem = entry.path().stem().string();
        if (entry.path().extension() == extension && !stem.empty() &&
            std::all_of(stem.begin(), stem.end(), [](unsigned char c) { return std::isdigit(c); }))
            numbers.push_back(std::stoi(stem));
    }
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

// The last line of a headless run: its summary.
leap::Json summaryOf(const std::string& args) {
    std::vector<leap::Json> lines = jsonLines(runLeapling("--headless " + args).out);
    return lines.empty() ? leap::Json() : lines.back();
}

class Solution : public testing::TestWithParam<int> {};

}  // namespace

// Every shipped level has a solution script, and the script still wins it with three stars:
// every coin of the level is collected, which proves every coin reachable.
TEST_P(Solution, WinsItsLevelWithThreeStars) {
    const std::string number = std::to_string(GetParam());
    const fs::path script = kSolutions / (number + ".txt");
    ASSERT_TRUE(fs::exists(script)) << "no solution script " << script;
    const fs::path data =
        fs::temp_directory_path() / ("leapling-solution-" + number + "-" + std::to_string(::getpid()));
    fs::remove_all(data);
    leap::Json summary =
        summaryOf("--scene " + number + " --input " + script.string() + " --data-dir " + data.string());
    fs::remove_all(data);
    ASSERT_TRUE(summary.is_object()) << "no summary line";
    EXPECT_EQ(summary["result"], "won") << summary.dump();
    EXPECT_EQ(summary["stars"], 3) << summary.dump();
}

// The camera follows x only, so the view's top stands where a level starts it: the hero's
// head stays below it all the way through the script (the grown body box is the taller).
TEST_P(Solution, KeepsTheHerosHeadInView) {
    const std::string number = std::to_string(GetParam());
    const fs::path script = kSolutions / (number + ".txt");
    ASSERT_TRUE(fs::exists(script)) << "no solution script " << script;
    const float viewTop = leap::Camera{}.viewHeight();
    const std::vector<leap::Json> lines =
        jsonLines(runLeapling("--headless --scene " + number + " --input " + script.string() + " --trace -").out);
    ASSERT_FALSE(lines.empty());
    for (const leap::Json& line : lines) {
        if (!line.contains("player")) continue;
        const leap::Json& player = line["player"];
        const bool small = player["playerState"] == static_cast<int>(PlayerController::PlayerStates::Normal);
        const PlayerBodyBox& box = small ? kSmallBodyBox : kSuperBodyBox;
        const float top = player["y"].get<float>() + box.offset.y + box.size.y / 2.0f;
        ASSERT_LE(top, viewTop) << "level " << number << " frame " << line.value("frame", -1)
                                << ": the hero's head at y " << top << ", above the view's top " << viewTop;
    }
}

INSTANTIATE_TEST_SUITE_P(ShippedLevels, Solution, testing::ValuesIn(numbersIn(kLevels, ".json")),
                         [](const testing::TestParamInfo<int>& level) {
                             return "Level" + std::to_string(level.param);
                         });

// A script without its level is a level that went missing.
TEST(Solutions, EveryScriptBelongsToAShippedLevel) {
    const std::vector<int> levels = numbersIn(kLevels, ".json");
    ASSERT_FALSE(levels.empty());
    for (int n : numbersIn(kSolutions, ".txt"))
        EXPECT_TRUE(std::binary_search(levels.begin(), levels.end(), n)) << "tests/solutions/" << n << ".txt";
}
