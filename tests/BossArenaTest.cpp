#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "WorldTestSupport.h"
#include "app/Runner.h"
#include "content/levels/BossArena.h"
#include "content/levels/LevelFile.h"
#include "enemies/boss/Boss.h"
#include "level/LevelManager.h"
#include "player/PlayerController.h"

namespace fs = std::filesystem;

// A boss walks the view's width where the player passes its activator and has no wall ray: a
// pit there drops it out of the level, which can then never be won. The checker works its walk
// out from the level; these tests hold that to the game, and play every shipped boss fight from
// different moments to its end.
namespace {

const fs::path kLevels = fs::path(LEAP_TEST_DIR).parent_path() / "assets" / "levels";
const fs::path kSolutions = fs::path(LEAP_TEST_DIR) / "solutions";

// tests/fixtures/boss_arena.json: a flat floor with its top at y 2 from column 0 to 59, a wall
// at columns 60 and 61, the activator at x 30, a bug boss.
constexpr float kArenaActivator = 30.0f;

std::vector<LevelProblem> problemsOf(const LevelData& level) {
    return bossArenaProblems(level, "arena");
}

void setCell(LevelData& level, int col, int yCell, char c) {
    level.tiles[static_cast<std::size_t>(level.height() - 1 - yCell)][static_cast<std::size_t>(col)] = c;
}

Boss* bossIn(leap::Engine& engine) {
    return engine.scene().findObjectOfType<Boss>();
}

}  // namespace

TEST(BossArena, TheCheckerFindsEveryBreakInTheBosssGround) {
    struct Case {
        const char* what;
        std::function<void(LevelData&)> tweak;
        const char* expect;  // a part of the one problem, or nullptr for none
    };
    const Case cases[] = {
        {"as it is", [](LevelData&) {}, nullptr},
        {"a pit at the view's left edge",
         [](LevelData& l) {
             for (int y : {0, 1}) setCell(l, 18, y, '.');
         },
         "breaks at column 18"},
        {"a pit where it arrives",
         [](LevelData& l) {
             for (int y : {0, 1}) setCell(l, 45, y, '.');
         },
         "breaks at column 45"},
        {"a pit just left of its reach",
         [](LevelData& l) {
             for (int y : {0, 1}) setCell(l, 16, y, '.');
         },
         nullptr},
        {"a step in its way", [](LevelData& l) { setCell(l, 40, 2, '='); }, "in the way of its box"},
        {"a ledge just above its box", [](LevelData& l) { setCell(l, 40, 4, '='); }, nullptr},
        {"a ledge low enough to stop it", [](LevelData& l) { setCell(l, 40, 3, '='); },
         "in the way of its box"},
        {"a spring on its floor",
         [](LevelData& l) { l.objects.push_back(WorldLevel::spec("SpringJumper", 25.5f, 2.5f)); },
         "a SpringJumper at x 25.5"},
        {"the activator near the level's start, the view held there",
         [](LevelData& l) {
             for (ObjectSpec& o : l.objects)
                 if (o.type == "Boss") o.markers["BossActivator"].x = 10.0f;
         },
         nullptr},
        // The view held at the level's end: the boss comes in beyond the last column.
        {"the activator in the level's last view",
         [](LevelData& l) {
             for (ObjectSpec& o : l.objects)
                 if (o.type == "Boss") o.markers["BossActivator"].x = 55.0f;
         },
         "no ground under its arrival"},
        {"the ground ends before it arrives",
         [](LevelData& l) {
             for (int c = 40; c < 60; ++c)
                 for (int y : {0, 1}) setCell(l, c, y, '.');
         },
         "no ground under its arrival"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WorldLevel w("boss_arena.json", c.tweak);
        ASSERT_TRUE(w.problems.empty()) << w.problems;
        const std::vector<LevelProblem> problems = problemsOf(w.level);
        if (!c.expect) {
            EXPECT_TRUE(problems.empty()) << problems.front().what;
            continue;
        }
        ASSERT_EQ(problems.size(), 1u);
        EXPECT_NE(problems.front().what.find(c.expect), std::string::npos) << problems.front().what;
    }
}

// The walk worked out from the level is the one the game gives the boss, wherever the view
// stands when the player passes the activator: in the open, or held at the level's end.
TEST(BossArena, TheWorkedOutWalkIsTheGamesOwn) {
    for (float activator : {kArenaActivator, 10.0f}) {
        SCOPED_TRACE(activator);
        WorldLevel w("boss_arena.json", [&](LevelData& l) {
            for (ObjectSpec& o : l.objects)
                if (o.type == "Boss") o.markers["BossActivator"].x = activator;
        });
        ASSERT_TRUE(w.reachInGame()) << w.problems;
        const ObjectSpec* spec = nullptr;
        for (const ObjectSpec& o : w.level.objects)
            if (o.type == "Boss") spec = &o;
        ASSERT_NE(spec, nullptr);
        const BossArena arena = *bossArenaOf(w.level, *spec);
        w.carryPlayerTo(activator + 0.2f, 0.14f);
        Boss* boss = bossIn(*w.engine);
        ASSERT_NE(boss, nullptr);
        EXPECT_GE(boss->leftmost->position().x, arena.walkLeft);
        EXPECT_LE(boss->rightmost->position().x, arena.walkRight);
        EXPECT_LE(boss->holder().position().x, arena.arrivalX);
        EXPECT_GE(boss->holder().position().x, arena.arrivalX - 0.5f);
        ASSERT_TRUE(w.stepUntil([&] { return boss->appeared && !boss->frozen; }, 50));
        // Out of its way, it walks in, turns at the left and then at the right, on the floor the
        // checker found.
        float least = 1e9f, most = -1e9f;
        const auto walk = [&](bool rightwards, float& extreme) {
            return w.stepUntil(
                [&] {
                    w.pc().gameObject().setPosition({activator, 40.0f, 0.0f});
                    w.pc().playerVelocity = {};
                    const float x = boss->holder().position().x;
                    extreme = rightwards ? std::max(extreme, x) : std::min(extreme, x);
                    return (boss->MoveSpeed > 0) != rightwards;
                },
                1500);
        };
        ASSERT_TRUE(walk(false, least));
        ASSERT_TRUE(walk(true, most));
        EXPECT_GE(least, arena.walkLeft);
        EXPECT_LE(least, arena.walkLeft + 0.3f);
        EXPECT_LE(most, arena.walkRight);
        EXPECT_GE(most, arena.walkRight - 0.4f);
        EXPECT_NEAR(boss->holder().position().y - arena.bodyAboveFloor, arena.floorTop, 0.05f);
    }
}

// What the check guards against: a pit in the walk swallows the boss, and the level stays
// unwon however long the player waits.
TEST(BossArena, APitInTheWalkLeavesTheLevelUnwinnable) {
    WorldLevel w("boss_arena.json", [](LevelData& l) {
        for (int c = 38; c < 41; ++c)
            for (int y : {0, 1}) setCell(l, c, y, '.');
    });
    ASSERT_EQ(problemsOf(w.level).size(), 1u);
    ASSERT_TRUE(w.reachInGame()) << w.problems;
    w.carryPlayerTo(kArenaActivator + 0.2f, 0.14f);
    Boss* boss = bossIn(*w.engine);
    ASSERT_NE(boss, nullptr);
    ASSERT_TRUE(w.stepUntil([&] { return boss->appeared && !boss->frozen; }, 50));
    for (int i = 0; i < 1500; ++i) {
        w.pc().gameObject().setPosition({kArenaActivator, 40.0f, 0.0f});
        w.pc().playerVelocity = {};
        w.step();
    }
    EXPECT_TRUE(!boss->holder().activeInHierarchy() || boss->holder().position().y < 0.0f);
    EXPECT_NE(w.lm().gameState, GameStates::WonScreen);
}

namespace {

std::vector<int> bossLevels() {
    std::vector<int> numbers;
    const PrefabCatalog catalog = makeGameCatalog();
    for (int n = 1; n <= 60; ++n) {
        const LevelLoadResult loaded = loadLevelFile(kLevels / (std::to_string(n) + ".json"), catalog);
        if (!loaded.level) continue;
        for (const ObjectSpec& o : loaded.level->objects)
            if (o.type == "Boss") {
                numbers.push_back(n);
                break;
            }
    }
    return numbers;
}

// A shipped level played by its solution to a frame, then by a plain fighter (decide()).
class Fight {
public:
    explicit Fight(int number) {
        RunOptions o;
        o.headless = true;
        o.scene = std::to_string(number);
        o.input = kSolutions / (std::to_string(number) + ".txt");
        ok = prepareHeadless(o, m_game) == 0;
        if (!ok) return;
        m_game.engine->log().setSink([](leap::LogLevel, std::string_view) {});
        const LevelLoadResult loaded = loadLevelFile(kLevels / (std::to_string(number) + ".json"), m_catalog);
        ok = loaded.level.has_value();
        if (!ok) return;
        m_level = *loaded.level;
        for (const ObjectSpec& s : m_level.objects)
            if (auto a = bossArenaOf(m_level, s)) m_arena = *a;
        findOpenFloor();
        findLedge();
    }

    LevelManager* lm() { return m_game.engine->scene().findObjectOfType<LevelManager>(); }
    PlayerController* pc() { return m_game.engine->scene().findObjectOfType<PlayerController>(); }
    bool won() { return lm() && lm()->gameState == GameStates::WonScreen; }
    bool lost() { return !lm() || lm()->gameState == GameStates::Dying || (pc() && pc()->isDying); }
    bool bossIn() {
        Boss* b = m_game.engine->scene().findObjectOfType<Boss>();
        return b && b->appeared && !b->frozen;
    }

    // The solution's input, up to a frame or until `until` holds.
    void playSolution(const std::function<bool()>& until) {
        while (m_frame <= m_game.input->lastFrame() && !until() && !lost() && !won())
            step([&] { m_game.input->apply(*m_game.engine, m_frame); });
    }
    void idle(int frames) {
        for (int i = 0; i < frames && !lost() && !won(); ++i) step([&] { keys(false, false, false); });
    }
    // Right until the boss has come in.
    void walkIn(int most) {
        for (int i = 0; i < most && !bossIn() && !lost(); ++i) step([&] { keys(false, true, false); });
    }
    // The fighter, until the level is won or lost or the frames run out.
    void fight(int most) {
        for (int i = 0; i < most && !won() && !lost(); ++i) step([&] { decide(); });
    }
    int frame() const { return static_cast<int>(m_frame); }
    float activatorX() const { return m_arena.activatorX; }
    // The fighter's last frames, for a failure's message.
    static constexpr std::size_t kLogLines = 40;
    const std::string& log() const { return m_log; }

    bool ok = false;

private:
    void step(const std::function<void()>& input) {
        input();
        m_game.engine->step();
        ++m_frame;
    }
    void keys(bool left, bool right, bool jump) {
        if (PlayerController* p = pc()) {
            const Boss* b = m_game.engine->scene().findObjectOfType<Boss>();
            char line[160];
            std::snprintf(line, sizeof line, "%d: player %.2f %.2f%s, boss %.2f%s, keys %s%s%s\n", frame(),
                          p->gameObject().position().x, p->gameObject().position().y,
                          p->isGrounded ? " grounded" : "", b ? b->holder().position().x : 0.0f,
                          b && b->HarmlessTimeLeft > 0 ? " red" : "", left ? "L" : "", right ? "R" : "",
                          jump ? "J" : "");
            m_log += line;
            if (m_log.size() > kLogLines * 80)
                m_log.erase(0, m_log.find('\n', m_log.size() - kLogLines * 80) + 1);
        }
        leap::Input& in = m_game.engine->input();
        in.setKey(leap::Key::Left, left);
        in.setKey(leap::Key::Right, right);
        in.setKey(leap::Key::Up, jump);
    }

    // The middles of the stretches of the boss's floor with room to jump over it.
    void findOpenFloor() {
        const int floorCell = static_cast<int>(m_arena.floorTop);
        const float room = m_arena.bodyHeight + 2.0f;
        int start = -1;
        for (int c = static_cast<int>(std::ceil(m_arena.walkLeft)); c <= static_cast<int>(m_arena.walkRight);
             ++c) {
            bool open = true;
            for (int y = floorCell; y < floorCell + static_cast<int>(std::ceil(room)); ++y)
                if (solid(c, y)) open = false;
            if (open && start < 0) start = c;
            if ((!open || c == static_cast<int>(m_arena.walkRight)) && start >= 0) {
                const int end = open ? c + 1 : c;
                if (end - start >= 3) m_open.push_back((start + end) / 2.0f);
                start = -1;
            }
        }
    }

    // The ledge the activator stands under, the player's own when the boss comes in.
    void findLedge() {
        const int col = static_cast<int>(std::floor(m_arena.activatorX));
        const int from = static_cast<int>(std::ceil(m_arena.floorTop + m_arena.bodyHeight));
        for (int y = from; y < m_level.height() && m_ledgeTop < 0; ++y)
            if (solid(col, y)) {
                m_ledgeTop = static_cast<float>(y + 1);
                int x0 = col, x1 = col;
                while (solid(x0 - 1, y)) --x0;
                while (solid(x1 + 1, y)) ++x1;
                m_ledgeLeft = static_cast<float>(x0);
                m_ledgeRight = static_cast<float>(x1 + 1);
            }
    }
    bool solid(int col, int y) const {
        const int row = m_level.height() - 1 - y;
        if (col < 0 || col >= m_level.width() || row < 0 || row >= m_level.height()) return false;
        const auto it =
            m_level.legend.find(m_level.tiles[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)]);
        return it != m_level.legend.end() && (it->second == "ground" || it->second == "stone");
    }

    // From the right end of its ledge the fighter drops on the boss as it comes out into the
    // open, bounces back up onto the ledge while the boss is red, and waits there; off the
    // ledge it fights from the floor: jumps as the boss comes, and gets out of its box after.
    void decide() {
        PlayerController* p = pc();
        Boss* b = m_game.engine->scene().findObjectOfType<Boss>();
        if (!p || !b || m_open.empty() || m_ledgeTop < 0) return keys(false, false, false);
        const leap::Vec3 at = p->gameObject().position();
        const float bx = b->holder().position().x;
        const float dx = bx - at.x;
        const float half = b->parentBoxCol->size().x / 2.0f;
        const bool red = b->HarmlessTimeLeft > 0.0f;
        const float spot = m_ledgeRight - 0.6f;
        const auto toward = [&](float x, bool jump) { return keys(x<at.x - 0.2f, x> at.x + 0.2f, jump); };
        const bool high = at.y > m_ledgeTop + 0.5f;
        if (!p->isGrounded) {
            if (!red && std::abs(dx) < half + 1.0f) return toward(bx, p->playerVelocity.y > 0);
            return toward(high || red ? spot : bx, p->playerVelocity.y > 0);
        }
        if (high) {
            if (!red && at.x > spot - 0.4f && bx > m_ledgeRight - 0.2f && bx < m_ledgeRight + half + 0.6f)
                return keys(false, true, false);
            return toward(spot, false);
        }
        // On the floor.
        const float speed = b->MoveSpeed;
        const bool coming = (speed < 0) == (dx > 0);
        const float reach = half + 0.5f + std::abs(speed) * 0.7f;
        if (red) return toward(bx + (at.x > bx ? 1.0f : -1.0f) * (half + 1.5f), false);
        if (std::abs(dx) < reach && (coming || std::abs(dx) < 1.5f)) return keys(false, false, true);
        // Back up onto the ledge where it can be jumped to, with the boss out of the way.
        if (m_ledgeTop - m_arena.floorTop <= 4.0f && std::abs(dx) > reach + 1.0f) {
            if (std::abs(at.x - (m_ledgeRight + 0.9f)) < 0.3f) return keys(true, false, true);
            return toward(m_ledgeRight + 0.9f, false);
        }
        const float home = *std::min_element(m_open.begin(), m_open.end(), [&](float a, float c) {
            return std::abs(a - at.x) < std::abs(c - at.x);
        });
        // Walking into the boss is a hit: wait for it to pass first.
        if (std::abs(dx) < reach + 2.0f && (home - at.x) * dx > 0) return keys(false, false, false);
        return toward(home, false);
    }

    GameSession m_game;
    PrefabCatalog m_catalog = makeGameCatalog();
    LevelData m_level;
    BossArena m_arena;
    std::vector<float> m_open;
    float m_ledgeTop = -1, m_ledgeLeft = 0, m_ledgeRight = 0;
    std::uint64_t m_frame = 0;
    std::string m_log;
};

class BossFight : public testing::TestWithParam<int> {};

}  // namespace

// Every boss level's walk has unbroken, clear ground, as the checker also holds.
TEST_P(BossFight, TheBossWalksOnUnbrokenClearGround) {
    const PrefabCatalog catalog = makeGameCatalog();
    const fs::path file = kLevels / (std::to_string(GetParam()) + ".json");
    const LevelLoadResult loaded = loadLevelFile(file, catalog);
    ASSERT_TRUE(loaded.level);
    for (const LevelProblem& problem : bossArenaProblems(*loaded.level, file.string()))
        ADD_FAILURE() << problem.what;
}

// However the player comes to the fight, the boss can be beaten: arriving late, waiting on the
// way in, or waiting after it has come in, from where the solution stands then.
TEST_P(BossFight, IsWonFromAnyMomentOfTheFight) {
    struct Moment {
        const char* what;
        float waitBefore;  // seconds, a few cells short of the activator
        float waitAfter;   // seconds, once the boss walks
    };
    const Moment moments[] = {
        {"straight in", 0, 0}, {"arriving late", 12, 0}, {"waiting", 0, 4}, {"waiting long", 0, 9.5f}};
    for (const Moment& m : moments) {
        SCOPED_TRACE(m.what);
        Fight f(GetParam());
        ASSERT_TRUE(f.ok);
        if (m.waitBefore > 0) {
            f.playSolution(
                [&] { return f.pc() && f.pc()->gameObject().position().x > f.activatorX() - 3.0f; });
            f.idle(static_cast<int>(m.waitBefore * 50));
            ASSERT_FALSE(f.lost()) << "lost on the way in, frame " << f.frame();
            f.walkIn(50 * 10);
        }
        f.playSolution([&] { return f.bossIn(); });
        ASSERT_TRUE(f.bossIn()) << "the boss never came in, frame " << f.frame();
        f.idle(static_cast<int>(m.waitAfter * 50));
        ASSERT_FALSE(f.lost()) << "lost while waiting, frame " << f.frame();
        f.fight(50 * 120);
        EXPECT_TRUE(f.won()) << "frame " << f.frame() << (f.lost() ? ": lost" : ": still fighting") << "\n"
                             << f.log();
    }
}

INSTANTIATE_TEST_SUITE_P(ShippedLevels, BossFight, testing::ValuesIn(bossLevels()),
                         [](const testing::TestParamInfo<int>& level) {
                             return "Level" + std::to_string(level.param);
                         });
