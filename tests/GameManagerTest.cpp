/*
 * Checks how GameManager loads, corrects, changes and saves the player's progress through the
 * engine's preference store. Each test has its own temporary directory with one preferences file;
 * start() builds an engine on that file and adds a GameManager to a newly loaded scene, so saved
 * values must be on disk before it is called. The tests compare the manager's fields, the store
 * inside the running engine, and a second store opened on the same file, which shows only what has
 * been flushed.
 */
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "core/GameManager.h"
#include "platform/Engine.h"

namespace fs = std::filesystem;

namespace {

class GameData : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name together keep test processes that run side by side out
        // of each other's files.
        dir = fs::temp_directory_path() / ("leapling-gamedata-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override {
        // The engine goes before the directory, since it was set up to use the file inside it.
        engine.reset();
        fs::remove_all(dir);
    }
    fs::path file() const { return dir / "prefs.json"; }

    // On a second call the new engine is complete before the old one is destroyed, because the
    // assignment happens only after make_unique returns.
    GameManager& start() {
        leap::EngineConfig config;
        config.prefsFile = file();
        engine = std::make_unique<leap::Engine>(std::move(config));
        return gameManagerIn(*engine);
    }
    // Relies on the scene callback running before loadSceneNow returns, since the pointer it fills
    // is followed straight away. Calling it twice on one engine loads the scene again, which is
    // how a second manager is made.
    static GameManager& gameManagerIn(leap::Engine& e) {
        GameManager* gm = nullptr;
        e.loadSceneNow(
            "1", [&](leap::Scene& s) { gm = &s.createObject("GameManager").addComponent<GameManager>(); });
        return *gm;
    }
    // What a fresh run would read from disk.
    leap::PreferenceStore onDisk() const { return leap::PreferenceStore(file(), nullptr); }

    fs::path dir;
    std::unique_ptr<leap::Engine> engine;
};

}  // namespace

TEST_F(GameData, FreshInstallationDefaults) {
    GameManager& gm = start();
    EXPECT_EQ(gm.levelsUnlocked, 1);
    EXPECT_EQ(gm.gemsOwned, 0);
    EXPECT_FALSE(gm.superPlayer);
    EXPECT_FALSE(gm.PyjamasUnlocked || gm.PirateUnlocked || gm.BearUnlocked || gm.GentlemanUnlocked ||
                 gm.NinjaUnlocked);
    EXPECT_EQ(gm.skinSelected, 0);
    EXPECT_TRUE(gm.IsSoundEnabled);
    EXPECT_FALSE(gm.playerRated);
    for (int level = 1; level <= GameManager::levelCount; ++level) EXPECT_EQ(gm.GetStarsLevel(level), 0);
}

TEST_F(GameData, LoadsEveryKeyAndReadsAnyNonZeroAsTrue) {
    {
        // The inner block ends this store's life before the engine opens the same file.
        leap::PreferenceStore store(file(), nullptr);
        store.setInt("levelsUnlocked", 7);
        store.setInt("gemsOwned", 42);
        store.setInt("superPlayer", 5);
        store.setInt("NinjaUnlocked", -1);
        store.setInt("skinSelected", 5);
        store.setInt("IsSoundEnabled", 0);
        store.setInt("playerRated", 1);
        store.setInt("starsLevel_60", 2);
        store.flush();
    }
    GameManager& gm = start();
    EXPECT_EQ(gm.levelsUnlocked, 7);
    EXPECT_EQ(gm.gemsOwned, 42);
    EXPECT_TRUE(gm.superPlayer);
    EXPECT_TRUE(gm.NinjaUnlocked);
    EXPECT_FALSE(gm.PirateUnlocked);
    EXPECT_EQ(gm.skinSelected, 5);
    EXPECT_FALSE(gm.IsSoundEnabled);
    EXPECT_TRUE(gm.playerRated);
    EXPECT_EQ(gm.starsLevel_60, 2);
    EXPECT_EQ(gm.GetStarsLevel(60), 2);
}

// A value no play can reach (a damaged or edited store) is brought into range on load, said in
// the log, and left as it is on disk until the game writes that key itself.
TEST_F(GameData, OutOfRangeSavedValuesAreClampedOnLoadAndTheFileIsKept) {
    struct Case {
        const char* key;
        int stored;
        // A pointer to member lets one loop check a different field in each row.
        int GameManager::*field;
        int loaded;
    };
    const Case cases[] = {
        {"levelsUnlocked", -1, &GameManager::levelsUnlocked, 1},
        {"levelsUnlocked", 0, &GameManager::levelsUnlocked, 1},
        {"levelsUnlocked", 1000, &GameManager::levelsUnlocked, 61},
        {"levelsUnlocked", 61, &GameManager::levelsUnlocked, 61},  // every level won: kept
        {"starsLevel_1", 2147483647, &GameManager::starsLevel_1, 3},
        {"starsLevel_60", -5, &GameManager::starsLevel_60, 0},
        {"gemsOwned", -2147483647 - 1, &GameManager::gemsOwned, 0},
        {"gemsOwned", 2000000000, &GameManager::gemsOwned, 999999999},
        {"skinSelected", 6, &GameManager::skinSelected, 5},
        {"skinSelected", -1, &GameManager::skinSelected, 0},
    };
    // Each row goes through a full save, load and shutdown. A stored 1000 for the unlocked levels
    // loads as 61, while a stored 61 is already in range and loads unchanged.
    for (const Case& c : cases) {
        {
            leap::PreferenceStore store(file(), nullptr);
            store.setInt(c.key, c.stored);
            ASSERT_TRUE(store.flush());
        }
        std::ifstream before(file(), std::ios::binary);
        // Read in binary so that the later comparison covers the file byte for byte.
        const std::string bytes{std::istreambuf_iterator<char>(before), std::istreambuf_iterator<char>()};
        leap::LogCapture capture;
        leap::EngineConfig config;
        config.prefsFile = file();
        // Built here rather than through start(), because the log sink has to be in place before
        // the manager is created; a message written during loading would otherwise be missed.
        engine = std::make_unique<leap::Engine>(std::move(config));
        engine->log().setSink(capture.sink());
        GameManager& gm = gameManagerIn(*engine);

        EXPECT_EQ(gm.*c.field, c.loaded) << c.key << " " << c.stored;
        const std::string line = std::string("Saved game: ") + c.key + " is " + std::to_string(c.stored);
        // The message is expected exactly when loading changed the value, so the row that stores
        // 61 must not produce one.
        EXPECT_EQ(capture.contains(line), c.loaded != c.stored) << line;
        // The engine is shut down and destroyed before the file is read again, so a write made on
        // the way out would show up as a difference too.
        engine->shutdown();
        engine.reset();
        std::ifstream after(file(), std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(after), std::istreambuf_iterator<char>()), bytes)
            << c.key;
        // Leaves the next row a file that holds nothing but its own key.
        fs::remove(file());
    }
}

// Each operation writes its key; only some save the store at once.
TEST_F(GameData, EachOperationWritesItsKeyAndFlushesAsTold) {
    struct Case {
        const char* name;
        std::function<void(GameManager&)> op;
        const char* key;
        int stored;
        // True when the operation saves the store itself; otherwise the new value stays in memory
        // until something else flushes it.
        bool flushes;
    };
    const Case cases[] = {
        {"UnlockLevel", [](GameManager& g) { g.UnlockLevel(); }, "levelsUnlocked", 2, true},
        {"AddGem", [](GameManager& g) { g.AddGem(3); }, "gemsOwned", 3, true},
        {"PlayerToSuper", [](GameManager& g) { g.PlayerToSuper(); }, "superPlayer", 1, false},
        {"PlayerToNormal", [](GameManager& g) { g.PlayerToNormal(); }, "superPlayer", 0, true},
        {"unlockPyjamas", [](GameManager& g) { g.unlockPyjamas(); }, "PyjamasUnlocked", 1, true},
        {"unlockPirate", [](GameManager& g) { g.unlockPirate(); }, "PirateUnlocked", 1, true},
        {"unlockBear", [](GameManager& g) { g.unlockBear(); }, "BearUnlocked", 1, true},
        {"unlockGentleman", [](GameManager& g) { g.unlockGentleman(); }, "GentlemanUnlocked", 1, true},
        {"unlockNinja", [](GameManager& g) { g.unlockNinja(); }, "NinjaUnlocked", 1, true},
        {"SelectSkin", [](GameManager& g) { g.SelectSkin(4); }, "skinSelected", 4, false},
        {"TurnSound", [](GameManager& g) { g.TurnSound(); }, "IsSoundEnabled", 0, false},
        {"PlayerRates", [](GameManager& g) { g.PlayerRates(); }, "playerRated", 1, false},
        {"SetStarsLevel", [](GameManager& g) { g.SetStarsLevel(12, 2); }, "starsLevel_12", 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every operation starts from the defaults, so adding 3 gems must store exactly 3,
        // whatever ran before.
        fs::remove(file());
        GameManager& gm = start();
        c.op(gm);
        // The fallback of -99 is a value no row stores, which tells a missing key from a stored 0,
        // as turning the sound off writes.
        EXPECT_EQ(engine->prefs().getInt(c.key, -99), c.stored);
        EXPECT_EQ(onDisk().getInt(c.key, -99), c.flushes ? c.stored : -99);
        EXPECT_EQ(engine->prefs().hasUnsavedChanges(), !c.flushes);
    }
}

TEST_F(GameData, GemsStayBetweenZeroAndTheCap) {
    GameManager& gm = start();
    gm.AddGem(10);
    // Taking 25 from 10 would leave -15; the count stops at 0 instead.
    gm.ReduceGem(25);
    EXPECT_EQ(gm.gemsOwned, 0);
    // One below the cap, so the 5 added next would pass it by 4.
    gm.AddGem(GameManager::kMaxGems - 1);
    gm.AddGem(5);
    EXPECT_EQ(gm.gemsOwned, 999999999);
    // The plain sum, 3147483646, does not fit in a 32-bit int, so the cap has to hold without that
    // sum wrapping to a negative number.
    gm.AddGem(INT_MAX);  // no wrap past the cap
    EXPECT_EQ(gm.gemsOwned, 999999999);
    EXPECT_EQ(onDisk().getInt("gemsOwned"), 999999999);
}

TEST_F(GameData, StarsKeepTheBestAndIgnoreLevelsOutsideTheGame) {
    GameManager& gm = start();
    gm.SetStarsLevel(3, 3);
    gm.SetStarsLevel(3, 2);
    EXPECT_EQ(gm.GetStarsLevel(3), 3);
    EXPECT_EQ(onDisk().getInt("starsLevel_3"), 3);
    gm.SetStarsLevel(4, 2);
    gm.SetStarsLevel(4, 3);
    EXPECT_EQ(gm.starsLevel_4, 3);

    // These levels lie just outside the range of 1 to 60. Writing to them must create no key, and
    // the checks after the loop show that the end levels were not changed in their place.
    for (int level : {0, -1, 61}) {
        gm.SetStarsLevel(level, 3);
        EXPECT_EQ(gm.GetStarsLevel(level), 0) << level;
        EXPECT_FALSE(engine->prefs().hasKey("starsLevel_" + std::to_string(level))) << level;
    }
    EXPECT_EQ(gm.GetStarsLevel(1), 0);
    EXPECT_EQ(gm.GetStarsLevel(60), 0);
}

TEST_F(GameData, TurnSoundTwiceReturnsToTheFirstSetting) {
    GameManager& gm = start();
    gm.TurnSound();
    EXPECT_FALSE(gm.IsSoundEnabled);
    gm.TurnSound();
    EXPECT_TRUE(gm.IsSoundEnabled);
    EXPECT_EQ(engine->prefs().getInt("IsSoundEnabled", -1), 1);
}

TEST_F(GameData, ACopyInALaterSceneRemovesItselfAndTheFirstStaysInForce) {
    GameManager& first = start();
    // Set on the field alone and never stored, so finding 77 at the end shows that the second load
    // did not overwrite it.
    first.gemsOwned = 77;  // the live copy, not re-read from the store
    GameManager& copy = gameManagerIn(*engine);
    EXPECT_EQ(copy.instance, &first);
    // The copy is counted as gone only after a frame has run, and its reference must not be used
    // from here on.
    engine->step();
    EXPECT_EQ(engine->scene().findObjectsOfType<GameManager>().size(), 1u);
    leap::GameObject* found = engine->scene().find("GameManager");
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->getComponent<GameManager>(), &first);
    EXPECT_EQ(first.gemsOwned, 77);
    EXPECT_EQ(first.instance, &first);
}
