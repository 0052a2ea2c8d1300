#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RunLeapling.h"
#include "platform/Json.h"

// Each fixture played headless with its script, as a player would play it.
namespace {

struct PlayedRun {
    std::vector<leap::Json> frames;  // one per frame; the summary is left off
    leap::Json summary;
};

PlayedRun play(const std::string& fixture, int frames) {
    const std::string dir = std::string(LEAP_TEST_DIR) + "/fixtures/";
    LeaplingRun r = runLeapling("--headless --trace - --trace-objects --level-file " + dir + fixture +
                                ".json --input " + dir + fixture + ".txt --frames " + std::to_string(frames));
    PlayedRun run;
    EXPECT_EQ(r.status, 0);
    for (leap::Json& line : jsonLines(r.out)) {
        if (line.contains("summary"))
            run.summary = line;
        else
            run.frames.push_back(std::move(line));
    }
    return run;
}

// The placed object of this type on a frame, or null.
const leap::Json* object(const leap::Json& frame, const std::string& type) {
    for (const auto& o : frame["objects"])
        if (o["type"] == type) return &o;
    return nullptr;
}

float num(const leap::Json& v) {
    return v.get<float>();
}

}  // namespace

TEST(HazardRun, RidingAMovingPlatformEndToEndOntoAHighLedge) {
    PlayedRun run = play("platform_ride", 340);
    ASSERT_EQ(run.frames.size(), 340u);
    float lowest = 100.0f, highest = -100.0f, topPlayer = 0.0f;
    for (const leap::Json& f : run.frames) {
        const leap::Json* p = object(f, "MovingPlatform");
        ASSERT_NE(p, nullptr);
        lowest = std::min(lowest, num((*p)["y"]));
        highest = std::max(highest, num((*p)["y"]));
        topPlayer = std::max(topPlayer, num(f["player"]["y"]));
    }
    EXPECT_FLOAT_EQ(lowest, 2.75f);
    EXPECT_FLOAT_EQ(highest, 9.25f) << "to its far end";
    // Carried the whole way up: the feet (a unit below the centre) on the platform's top.
    EXPECT_NEAR(topPlayer, 9.25f + 0.25f + 1.0f, 0.05f);
    const leap::Json& last = run.frames.back()["player"];
    EXPECT_GT(num(last["x"]), 10.0f);
    EXPECT_FLOAT_EQ(num(last["y"]), 10.0f) << "standing on the ledge";
    EXPECT_TRUE(last["isGrounded"].get<bool>());
    EXPECT_FALSE(last["isDying"].get<bool>());
}

TEST(HazardRun, AShuttlePlatformCarriesThePlayerAcrossAPitNoJumpClears) {
    // The pit spans x 11 to 28; the shuttle runs between 12.5 and 26.5 at the ground's height.
    PlayedRun run = play("shuttle_ride", 650);
    ASSERT_EQ(run.frames.size(), 650u);
    float lowestFeet = 10.0f;
    for (const leap::Json& f : run.frames) {
        ASSERT_NE(object(f, "ShuttlePlatform"), nullptr) << "listed under its own type";
        lowestFeet = std::min(lowestFeet, num(f["player"]["y"]) - 1.0f);
    }
    EXPECT_FLOAT_EQ(lowestFeet, 2.0f) << "on the ground or the platform's top all the way";
    const leap::Json& last = run.frames.back()["player"];
    EXPECT_GT(num(last["x"]), 28.5f) << "on the far side";
    EXPECT_TRUE(last["isGrounded"].get<bool>());
    EXPECT_FALSE(last["isDying"].get<bool>());
}

TEST(HazardRun, AFallingPlatformDropsAwayForGood) {
    PlayedRun run = play("falling_platform", 400);
    ASSERT_EQ(run.frames.size(), 400u);
    float previous = 1.75f;
    int falling = 0;
    for (const leap::Json& f : run.frames) {
        const float y = num((*object(f, "Falling_Platform"))["y"]);
        ASSERT_LE(y, previous);
        falling += y < previous;
        previous = y;
    }
    EXPECT_GT(falling, 250) << "every frame of play";
    EXPECT_LT(previous, -9.0f);
    const leap::Json& last = run.frames.back()["player"];
    EXPECT_GT(num(last["x"]), 10.5f) << "safe on the far side of the pit";
    EXPECT_TRUE(last["isGrounded"].get<bool>());
    EXPECT_EQ(run.summary["result"], "running");
}

TEST(HazardRun, ASpringThrowsThePlayerOverAWallNoJumpClears) {
    PlayedRun run = play("spring_wall", 260);
    float highestFeet = 0.0f;
    for (const leap::Json& f : run.frames) highestFeet = std::max(highestFeet, num(f["player"]["y"]) - 1.0f);
    // The wall's top is at 8, six cells above the ground; a full jump rises about four.
    EXPECT_GT(highestFeet, 9.5f);
    const leap::Json& last = run.frames.back()["player"];
    EXPECT_GT(num(last["x"]), 15.0f) << "beyond the wall";
    EXPECT_FLOAT_EQ(num(last["y"]), 3.0f);
    EXPECT_FALSE(last["isDying"].get<bool>());
}

TEST(HazardRun, HalfOnASpringSetIntoTheGroundThePlayerStaysOnTheGroundAndWallsStillStopIt) {
    PlayedRun run = play("spring_notch", 330);
    ASSERT_EQ(run.frames.size(), 330u);
    // The ground's top is at 2, the feet a cell below the player's position; it never enters
    // the notch, so it must never be below the ground's top.
    for (const leap::Json& f : run.frames)
        ASSERT_GE(num(f["player"]["y"]), 3.0f) << "sunk into the ground on frame " << f["frame"];
    const leap::Json& last = run.frames.back()["player"];
    EXPECT_FLOAT_EQ(num(last["x"]), 5.375f) << "against the wall, which ends at 5";
    EXPECT_TRUE(last["isGrounded"].get<bool>());
}

TEST(HazardRun, ACannonBallComesAtThePlayerAndIsStompedOutOfTheLevel) {
    PlayedRun run = play("cannon_stomp", 330);
    int knocked = -1;
    for (const leap::Json& f : run.frames) {
        const leap::Json* ball = object(f, "Shell");
        if (ball && (*ball)["layer"] == 16 && knocked < 0) knocked = f["frame"].get<int>();
    }
    ASSERT_GT(knocked, 0) << "knocked down by the stomp";
    const leap::Json& after = run.frames[static_cast<std::size_t>(knocked)]["player"];
    EXPECT_GT(num(after["vy"]), 5.0f) << "bounced off it";
    EXPECT_EQ(object(run.frames.back(), "Shell"), nullptr) << "gone below the level";
    EXPECT_FALSE(run.frames.back()["player"]["isDying"].get<bool>());
}

TEST(HazardRun, AFireStickBurnsAPlayerWhoWalksIntoIt) {
    PlayedRun run = play("firestick_walk", 300);
    int burnt = -1;
    for (const leap::Json& f : run.frames)
        if (burnt < 0 && f["player"]["isDying"].get<bool>()) burnt = f["frame"].get<int>();
    ASSERT_GT(burnt, 0);
    const leap::Json& at = run.frames[static_cast<std::size_t>(burnt)]["player"];
    EXPECT_GT(num(at["vx"]), 5.0f) << "walking, not standing";
    EXPECT_LT(num(at["x"]), 11.5f) << "before the block under the pivot";
    EXPECT_EQ(run.summary["result"], "lost");
}

TEST(HazardRun, AFireballBurnsATubeTrapThatFadesAway) {
    PlayedRun run = play("tubetrap_fireball", 400);
    ASSERT_EQ(run.frames.size(), 400u);
    int burnt = -1, gone = -1;
    for (const leap::Json& f : run.frames) {
        const int frame = f["frame"].get<int>();
        if (burnt < 0 && object(f, "Player_Projectile") && f["score"].get<int>() == 1200) burnt = frame;
        if (burnt > 0 && gone < 0 && !object(f, "TubeTrap")) gone = frame;
    }
    // 1000 for the growth food, then the trap's 200.
    ASSERT_GT(burnt, 0) << "a fireball met the trap";
    EXPECT_EQ(run.frames[static_cast<std::size_t>(burnt)]["player"]["playerState"], 3);
    // From 0.8 down by 0.05 a frame, the first step in the frame of the hit: gone once less than
    // one step is left, after some fifteen frames (float rounding decides the last one).
    EXPECT_GE(gone - burnt, 14);
    EXPECT_LE(gone - burnt, 15);
    EXPECT_EQ(run.summary["score"], 1200);
}
