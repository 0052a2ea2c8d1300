#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "RunLeapling.h"
#include "platform/Json.h"

// The combat fixtures played by the game itself with their input scripts, followed through the
// trace's object list.
namespace {

struct Seen {
    int frame;
    float x, y;
    int layer;
};

std::vector<leap::Json> play(const std::string& name, int frames) {
    const std::string dir = std::string(LEAP_TEST_DIR) + "/fixtures/";
    return jsonLines(runLeapling("--headless --level-file " + dir + name + ".json --input " + dir + name +
                                 ".txt --frames " + std::to_string(frames) + " --trace - --trace-objects")
                         .out);
}

// Where the first object of a type is, frame by frame (absent frames skipped).
std::vector<Seen> track(const std::vector<leap::Json>& trace, const std::string& type) {
    std::vector<Seen> seen;
    for (const leap::Json& line : trace) {
        if (!line.contains("objects")) continue;
        for (const leap::Json& o : line["objects"])
            if (o["type"] == type) {
                seen.push_back({line["frame"].get<int>(), o["x"].get<float>(), o["y"].get<float>(),
                                o["layer"].get<int>()});
                break;
            }
    }
    return seen;
}

int scoreAt(const std::vector<leap::Json>& trace, int frame) {
    return trace.at(static_cast<std::size_t>(frame))["score"].get<int>();
}

}  // namespace

// The player grows on the food from the box, then a fireball bounces along the ground into the
// walking enemy, which is knocked out for its score.
TEST(CombatRun, AFireballKnocksOutAWalker) {
    const auto trace = play("fireball_walker", 420);
    ASSERT_EQ(trace.size(), 421u);
    EXPECT_EQ(trace[299]["player"]["playerState"], 3);
    const auto shots = track(trace, "Player_Projectile");
    ASSERT_FALSE(shots.empty());
    EXPECT_EQ(shots.front().frame, 300);
    EXPECT_EQ(shots.front().layer, 13);
    const auto walker = track(trace, "Monster");
    std::optional<int> hit;
    for (const Seen& s : walker)
        if (s.layer == 16 && s.frame > 300) {  // after the freeze of the growth
            hit = s.frame;
            break;
        }
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(scoreAt(trace, *hit), scoreAt(trace, 299) + 100);
    // The knocked-out walker flies up, then falls out of the level; the burst fireball goes.
    const auto after = track(trace, "Monster");
    EXPECT_GT(after.back().y, 2.6f);
    EXPECT_LT(shots.back().frame, 420);
}

// Landed on, the snail stands in its shell, then backs out and walks on.
TEST(CombatRun, TheSnailWithdrawsAndComesOut) {
    const auto trace = play("snail_shell", 800);
    ASSERT_EQ(trace.size(), 801u);
    const auto snail = track(trace, "Snail");
    int stomp = 0;
    for (std::size_t f = 1; f < trace.size() && !stomp; ++f)
        if (trace[f]["score"].get<int>() > 0) stomp = static_cast<int>(f);
    ASSERT_GT(stomp, 0);
    EXPECT_EQ(scoreAt(trace, stomp), 100);
    // Still for the shell and backing-out time (4 s and 1.5 s), then on its way again.
    float still = 0.0f, stillUntil = 0.0f;
    for (const Seen& s : snail)
        if (s.frame == stomp + 5) still = s.x;
    for (const Seen& s : snail)
        if (s.frame > stomp + 5 && s.x == still) stillUntil = static_cast<float>(s.frame);
    EXPECT_NEAR((stillUntil - static_cast<float>(stomp)) * 0.02f, 5.5f, 0.15f);
    EXPECT_LT(snail.back().x, still - 1.0f);
    for (const Seen& s : snail)
        if (s.frame > stomp) EXPECT_EQ(s.layer, 12) << s.frame;
    EXPECT_FALSE(trace.back().contains("summary") && trace.back()["result"] == "lost");
}

// The bird flies to its left marker, turns, flies to its right one and turns again.
TEST(CombatRun, ALoopingFlyerTurnsAtBothMarkers) {
    const auto trace = play("birdy_loop", 500);
    const auto bird = track(trace, "Birdy");
    ASSERT_GT(bird.size(), 400u);
    std::vector<float> turns;
    for (std::size_t i = 1; i + 1 < bird.size(); ++i) {
        const float before = bird[i].x - bird[i - 1].x;
        const float after = bird[i + 1].x - bird[i].x;
        if (before != 0.0f && after != 0.0f && (before < 0.0f) != (after < 0.0f)) turns.push_back(bird[i].x);
    }
    ASSERT_GE(turns.size(), 3u);
    EXPECT_NEAR(turns[0], 8.0f, 1e-4f);
    EXPECT_NEAR(turns[1], 15.0f, 1e-4f);
    EXPECT_NEAR(turns[2], 8.0f, 1e-4f);
    for (const Seen& s : bird) {
        EXPECT_EQ(s.y, 6.0f);
        if (s.frame > 120) EXPECT_EQ(s.layer, 20);
    }
}

// The hopper rests on the ground, jumps towards the player and lands, over and over.
TEST(CombatRun, AJumperRestsAndJumps) {
    const auto trace = play("jumpy_hop", 500);
    const auto hopper = track(trace, "Jumpy");
    int jumps = 0, restFrames = 0;
    bool inAir = false;
    for (const Seen& s : hopper) {
        if (s.frame < 120) continue;
        const bool air = s.y > 2.52f;
        if (air && !inAir) ++jumps;
        if (!air) ++restFrames;
        inAir = air;
    }
    EXPECT_GE(jumps, 4);
    EXPECT_GT(restFrames, 150);
    EXPECT_LT(hopper.back().x, 14.0f);
}
