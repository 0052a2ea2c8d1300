#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "PlayerWorld.h"
#include "RunLeapling.h"
#include "content/levels/LevelFile.h"
#include "platform/Json.h"
#include "platform/TextFile.h"

// tests/fixtures/slippery_ice.json: a floor with its top at y 2 all along; slabs of ice make
// its top from x 10 to 30 and from 30 to 50 (grip 0.25, the default, and set), and from 60 to 68
// with grip 1; ground elsewhere. Player tunables as in player_rooms.json: maxMoveSpeed 7,
// initialMoveSpeed 2, accRate 10. One frame is 0.02 s.
namespace {

constexpr const char* kFixture = "slippery_ice.json";
constexpr float kFloor = 2.0f;
constexpr float kIce = 20.0f;        // on the first slab
constexpr float kGround = 80.0f;     // on ground
constexpr float kFullGrip = 64.0f;   // on the slab of grip 1
constexpr float kGrip = 0.25f;

// One frame's change of speed at a grip: speeding up, and braking (2.85 times that).
constexpr float kAcc = 10.0f * 0.02f;
constexpr float kBrake = 2.85f * kAcc;

// The player still at (x, feet), with the frames of contact behind it that standing there gives.
void standAt(PlayerWorld& w, float x, float feet) {
    w.place(x, feet);
    w.step(3);
    w.place(x, feet);
}

struct FrameCase {
    const char* name;
    float x, feet;
    float vx;
    bool lastMoveLeft, left, right;
    float expectVx;
};

const std::vector<FrameCase> kFrameCases{
    {"on ice speeding up right gains a quarter", kIce, kFloor, 3, false, false, true, 3 + kGrip * kAcc},
    {"on ice speeding up left gains a quarter", kIce, kFloor, -3, true, true, false, -3 - kGrip * kAcc},
    {"on ice the start still kicks to initialMoveSpeed", kIce, kFloor, 0, false, false, true, 2 + kGrip * kAcc},
    {"on ice a release brakes a quarter", kIce, kFloor, 5, false, false, false, 5 - kGrip * kBrake},
    {"on ice a release after left brakes a quarter", kIce, kFloor, -5, true, false, false, -5 + kGrip * kBrake},
    {"on ice a turn right slides on, braked", kIce, kFloor, -5, true, false, true, -5 + kGrip * kBrake},
    {"on ice a turn left slides on, braked", kIce, kFloor, 5, false, true, false, 5 - kGrip * kBrake},
    {"on ice a turn stops at zero, never past it", kIce, kFloor, -0.1f, true, false, true, 0},
    {"on ground speeding up gains the whole rate", kGround, kFloor, 3, false, false, true, 3 + kAcc},
    {"on ground a turn snaps round", kGround, kFloor, -5, true, false, true, 2 + kAcc},
    {"on ground a release brakes the whole rate", kGround, kFloor, 5, false, false, false, 5 - kBrake},
    {"in the air over ice the rates are the usual", kIce, 5, 3, false, false, true, 3 + kAcc},
    {"in the air over ice a turn snaps round", kIce, 5, -5, true, false, true, 2 + kAcc},
    {"ice of grip 1 speeds up as ground", kFullGrip, kFloor, 3, false, false, true, 3 + kAcc},
    {"ice of grip 1 turns as ground", kFullGrip, kFloor, -5, true, false, true, 2 + kAcc},
    {"ice of grip 1 brakes as ground", kFullGrip, kFloor, 5, false, false, false, 5 - kBrake},
};

// Frames of holding right from standing until full speed, then of braking until still, and
// the distance covered while braking.
struct RunAndStop {
    int toFullSpeed = 0;
    int toStill = 0;
    float slide = 0.0f;
};

RunAndStop runAndStop(float x) {
    PlayerWorld w(kFixture);
    EXPECT_TRUE(w.ok()) << w.problems;
    standAt(w, x, kFloor);
    PlayerController& pc = w.pc();
    RunAndStop r;
    pc.isMoveRight = true;
    while (pc.playerVelocity.x < pc.maxMoveSpeed - 1e-4f && r.toFullSpeed < 1000) {
        w.step();
        ++r.toFullSpeed;
    }
    pc.isMoveRight = false;
    const float from = w.body().position().x;
    while (pc.playerVelocity.x > 0.0f && r.toStill < 1000) {
        w.step();
        ++r.toStill;
    }
    r.slide = w.body().position().x - from;
    return r;
}

}  // namespace

TEST(SlipperyIce, SpeedChangesForOneFrameOnIceAndOffIt) {
    for (const FrameCase& c : kFrameCases) {
        SCOPED_TRACE(c.name);
        PlayerWorld w(kFixture);
        ASSERT_TRUE(w.ok()) << w.problems;
        standAt(w, c.x, c.feet);
        PlayerController& pc = w.pc();
        pc.playerVelocity = {c.vx, 0.0f};
        pc.lastMoveLeft = c.lastMoveLeft;
        pc.isMoveLeft = c.left;
        pc.isMoveRight = c.right;
        w.step();
        EXPECT_NEAR(pc.playerVelocity.x, c.expectVx, 1e-4f);
    }
}

TEST(SlipperyIce, TheHeroTakesFourTimesLongerToReachFullSpeedAndToStop) {
    const RunAndStop ground = runAndStop(52.0f);
    const RunAndStop ice = runAndStop(11.0f);
    // From the kick of 2 to 7 at 0.2 a frame, then from 7 to 0 at 0.57 a frame.
    EXPECT_EQ(ground.toFullSpeed, 25);
    EXPECT_EQ(ground.toStill, 13);
    // A quarter of each rate: four times the frames.
    EXPECT_EQ(ice.toFullSpeed, 100);
    EXPECT_EQ(ice.toStill, 50);
    // Braking from 7 covers v²/2a: 0.86 cells on ground, 3.4 on ice.
    EXPECT_NEAR(ground.slide, 0.86f, 0.1f);
    EXPECT_NEAR(ice.slide, 3.44f, 0.15f);
}

TEST(SlipperyIce, TheGripHoldsFromSlabToSlabAndEndsWithTheIce) {
    PlayerWorld w(kFixture);
    ASSERT_TRUE(w.ok()) << w.problems;
    standAt(w, 22.0f, kFloor);
    PlayerController& pc = w.pc();
    pc.isMoveRight = true;
    int onIce = 0, onGround = 0;
    for (int frame = 0; frame < 500 && w.body().position().x < 75.0f; ++frame) {
        w.step();
        const float x = w.body().position().x;
        // The foot sensor is half a cell wide: near an edge it may touch both.
        const bool nearEdge = std::fabs(x - 50.0f) < 0.5f || std::fabs(x - 60.0f) < 0.5f ||
                              std::fabs(x - 68.0f) < 0.5f;
        if (nearEdge) continue;
        SCOPED_TRACE("x " + std::to_string(x));
        if (x < 50.0f) {
            EXPECT_EQ(pc.GroundGrip(), kGrip) << "over the seam at 30 too";
            ++onIce;
        } else {
            EXPECT_EQ(pc.GroundGrip(), 1.0f) << "ground, and ice of grip 1";
            ++onGround;
        }
    }
    EXPECT_GT(onIce, 100);
    EXPECT_GT(onGround, 50);
    EXPECT_GT(w.body().position().x, 75.0f);
    EXPECT_EQ(pc.slipperyGroundContacts, 0) << "every slab let go of the feet";
}

TEST(SlipperyIce, ALeapFromTheIceIsSteeredAsAnyOther) {
    PlayerWorld w(kFixture);
    ASSERT_TRUE(w.ok()) << w.problems;
    standAt(w, kIce, kFloor);
    PlayerController& pc = w.pc();
    pc.JumpButtonDown();
    w.step(3);
    ASSERT_FALSE(pc.isGrounded);
    pc.playerVelocity.x = -5.0f;
    pc.isMoveRight = true;
    w.step();
    EXPECT_NEAR(pc.playerVelocity.x, 2 + kAcc, 1e-4f) << "a turn in the air snaps round";
}

TEST(SlipperyIce, EachSlabIsListedInTheObjectTrace) {
    const std::string fixture = std::string(LEAP_TEST_DIR) + "/fixtures/" + kFixture;
    LeaplingRun r = runLeapling("--headless --frames 3 --trace - --trace-objects --level-file " + fixture);
    ASSERT_EQ(r.status, 0);
    const std::vector<leap::Json> lines = jsonLines(r.out);
    ASSERT_GE(lines.size(), 2u);
    std::vector<std::pair<float, float>> slabs;
    for (const auto& o : lines.front()["objects"])
        if (o["type"] == "SlipperyIce") {
            slabs.emplace_back(o["x"].get<float>(), o["y"].get<float>());
            EXPECT_EQ(o["layer"], 0) << "the ground's layer";
        }
    EXPECT_EQ(slabs, (std::vector<std::pair<float, float>>{{20.0f, 1.5f}, {40.0f, 1.5f}, {64.0f, 1.5f}}));
}

TEST(SlipperyIce, TheGripAndTheSizeAreChecked) {
    const PrefabCatalog catalog = makeGameCatalog();
    const std::string path = std::string(LEAP_TEST_DIR) + "/fixtures/" + kFixture;
    const LevelLoadResult base = loadLevelFile(path, catalog);
    ASSERT_TRUE(base.level);
    struct Case {
        const char* prop;
        const char* value;  // as the file writes it
        bool taken;
    };
    for (const Case& c : {Case{"grip", "0", false}, Case{"grip", "1.5", false}, Case{"grip", "0.05", true},
                          Case{"width", "0", false}, Case{"width", "65", false}, Case{"width", "2.5", false},
                          Case{"height", "9", false}, Case{"height", "3", true}}) {
        SCOPED_TRACE(std::string(c.prop) + " " + c.value);
        leap::Json level = leap::Json::parse(leap::TextFile::read(path, 1 << 20).text.value());
        level["objects"][0]["props"][c.prop] = leap::Json::parse(c.value);
        const LevelLoadResult loaded = parseLevel(level.dump(), "ice.json", catalog);
        EXPECT_EQ(static_cast<bool>(loaded.level), c.taken) << (loaded.problems.empty() ? "" : loaded.problems.front().what);
        if (!c.taken && !loaded.problems.empty())
            EXPECT_EQ(loaded.problems.front().where, std::string("objects[0].props.") + c.prop);
    }
}
