#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "app/InputScript.h"
#include "content/GameContent.h"
#include "content/report/RunReport.h"
#include "core/GameOptions.h"
#include "level/LevelRunClock.h"
#include "level/RunRecords.h"
#include "platform/Engine.h"
#include "platform/PreferenceStore.h"
#include "platform/TextFile.h"
#include "platform/UI.h"

namespace fs = std::filesystem;

namespace {

const fs::path kSolutions = fs::path(LEAP_TEST_DIR) / "solutions";

std::string readText(const fs::path& file) {
    return leap::TextFile::read(file, 8 << 20).text.value_or("");
}

// Level 1's shipped solution.
std::string levelOneSolution() {
    return readText(kSolutions / "1.txt");
}

// The game's scenes in an engine whose data folder is a fresh temporary one.
class BestRunWorld {
public:
    BestRunWorld() : content(LEAP_ASSET_DIR) {
        std::string pattern = (fs::temp_directory_path() / "leap-bestrun-XXXXXX").string();
        dir = ::mkdtemp(pattern.data());
    }
    ~BestRunWorld() { fs::remove_all(dir); }

    void setOptions(const GameOptions& o) {
        leap::PreferenceStore store(dir / GameOptions::kOptionsFile, nullptr);
        o.save(store);
    }

    // Plays level 1 in a new engine (a new run of the game) until its panel is up. The player's
    // position at each frame of play goes to `positions`; the ghost's to `ghost`.
    RunOutcome play(const std::string& script, const std::function<void(std::uint64_t)>& eachFrame = {}) {
        leap::EngineConfig config;
        config.prefsFile = dir / "prefs.json";
        config.dataDir = dir;
        engine = std::make_unique<leap::Engine>(std::move(config));
        engine->log().setSink(log.sink());
        engine->setSceneList(content.sceneList(engine->log()));
        engine->loadSceneNow("1");
        auto events = std::get<std::vector<InputEvent>>(parseInputScript(script, "script"));
        InputPlayer input(std::move(events));
        positions.clear();
        ghost.clear();
        ghostObjects = 0;
        for (std::uint64_t frame = 0; frame < 4000; ++frame) {
            input.apply(*engine, frame);
            engine->step();
            if (eachFrame) eachFrame(frame);
            auto* clock = engine->scene().findObjectOfType<LevelRunClock>();
            if (clock && clock->ghost()) ++ghostObjects;
            if (clock && clock->ghost() && clock->ghost()->activeInHierarchy()) {
                const leap::Vec3 p = clock->ghost()->position();
                ghost.push_back({p.x, p.y});
            }
            if (leap::GameObject* player = engine->scene().find("Player"); player && clock && !clock->finished &&
                                                                          frame > 0 && clock->frames > 0) {
                const leap::Vec3 p = player->position();
                if (positions.size() < static_cast<std::size_t>(clock->frames)) positions.push_back({p.x, p.y});
            }
            RunOutcome outcome = runOutcome(*engine);
            if (outcome.ended) {
                engine->shutdown();
                return outcome;
            }
        }
        engine->shutdown();
        return runOutcome(*engine);
    }

    LevelRunClock& clock() { return *engine->scene().findObjectOfType<LevelRunClock>(); }
    std::string text(const std::string& name) {
        leap::GameObject* o = nullptr;
        engine->scene().forEachObject([&](leap::GameObject& g) {
            if (!o && g.name() == name) o = &g;
        });
        return o ? o->getComponent<leap::Text>()->text : "?";
    }
    bool shown(const std::string& name) {
        bool active = false;
        engine->scene().forEachObject([&](leap::GameObject& g) {
            if (g.name() == name) active = g.activeInHierarchy();
        });
        return active;
    }
    int storedBest() { return leap::PreferenceStore(dir / RunRecords::kFile, nullptr).getInt(RunRecords::key(1)); }
    std::string ghostFile() { return readText(dir / GhostRun::file(1)); }

    GameContent content;
    fs::path dir;
    leap::LogCapture log;
    std::unique_ptr<leap::Engine> engine;
    std::vector<std::pair<float, float>> positions, ghost;
    int ghostObjects = 0;
};

}  // namespace

TEST(BestRun, TimesAreShownInHundredths) {
    const std::pair<int, const char*> cases[] = {
        {0, "0.00"}, {1, "0.02"}, {50, "1.00"}, {2999, "59.98"}, {3000, "1:00.00"}, {3262, "1:05.24"}, {30000, "10:00.00"},
    };
    for (auto [frames, text] : cases) EXPECT_EQ(formatRunTime(frames), text) << frames;
}

// A win of level 1 keeps its time and the ghost of the run; the next try's ghost goes through
// the same positions, frame by frame, from the first frame of play.
TEST(BestRun, WinningLevelOneStoresTheBestAndTheGhostReplaysItsPositions) {
    BestRunWorld w;
    ASSERT_EQ(w.play(levelOneSolution()).result, "won");
    const int time = w.clock().frames;
    EXPECT_GT(time, 0);
    EXPECT_EQ(w.storedBest(), time);
    EXPECT_EQ(w.text("WonTimeText"), formatRunTime(time));
    EXPECT_EQ(w.text("WonBestText"), formatRunTime(time));
    EXPECT_TRUE(w.shown("NewBestText"));
    EXPECT_EQ(w.ghostObjects, 0);
    const auto firstRun = w.positions;
    ASSERT_EQ(firstRun.size(), static_cast<std::size_t>(time));

    ASSERT_EQ(w.play(levelOneSolution()).result, "won");
    EXPECT_EQ(w.ghost, firstRun);
    EXPECT_FALSE(w.shown("NewBestText"));
}

// The shipped solution collects every coin; the hurried run leaves most of them behind.
TEST(BestRun, ASlowerWinKeepsTheBestAndItsGhostAndAFasterOneReplacesBoth) {
    const std::string slowRun = levelOneSolution();
    const std::string fastRun = readText(fs::path(LEAP_TEST_DIR) / "fixtures" / "level1_hurried.txt");
    BestRunWorld w;
    ASSERT_EQ(w.play(slowRun).result, "won");
    const int slow = w.storedBest();
    const std::string slowGhost = w.ghostFile();
    ASSERT_FALSE(slowGhost.empty());

    ASSERT_EQ(w.play(fastRun).result, "won");
    const int fast = w.storedBest();
    EXPECT_LT(fast, slow);
    EXPECT_TRUE(w.shown("NewBestText"));
    const std::string fastGhost = w.ghostFile();
    EXPECT_NE(fastGhost, slowGhost);

    ASSERT_EQ(w.play(slowRun).result, "won");
    EXPECT_EQ(w.storedBest(), fast);
    EXPECT_EQ(w.ghostFile(), fastGhost);
    EXPECT_FALSE(w.shown("NewBestText"));
    EXPECT_EQ(w.text("WonTimeText"), formatRunTime(slow));
    EXPECT_EQ(w.text("WonBestText"), formatRunTime(fast));
}

// With the ghost off no ghost is made and its file is not read: a damaged one stays as it is.
// With it on, a damaged ghost, or one of another version of the level, is dropped with a log line.
TEST(BestRun, AGhostOffDamagedOrStaleIsNeitherMadeNorShown) {
    struct Case {
        const char* name;
        bool ghostOn;
        const char* ghostFile;  // what the ghost file holds before the try
        const char* logged;     // a line the try writes, if any
        bool movedAside;
    };
    const Case cases[] = {
        {"off", false, "{\"format\": 1, \"strings\": {\"poses\": ", nullptr, false},
        {"damaged file", true, "{\"format\": 1, \"strings\": {\"poses\": ", "is damaged", true},
        {"stale", true, nullptr, "another version of the level", false},
        {"bad poses", true, nullptr, "is damaged", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BestRunWorld w;
        ASSERT_EQ(w.play(levelOneSolution()).result, "won");
        const fs::path file = w.dir / GhostRun::file(1);
        if (c.ghostFile) std::ofstream(file, std::ios::binary | std::ios::trunc) << c.ghostFile;
        if (std::string(c.name) == "stale" || std::string(c.name) == "bad poses") {
            leap::PreferenceStore store(file, nullptr);
            if (std::string(c.name) == "stale")
                store.setString("level", "0000000000000000");
            else
                store.setString("poses", store.getString("poses").substr(29));
            store.flush();
        }
        const std::string before = readText(file);
        GameOptions o;
        o.showGhost = c.ghostOn;
        w.setOptions(o);
        w.log.lines.clear();
        ASSERT_EQ(w.play(levelOneSolution()).result, "won");
        EXPECT_EQ(w.ghostObjects, 0);
        EXPECT_TRUE(w.ghost.empty());
        EXPECT_EQ(fs::exists(w.dir / (GhostRun::file(1) + ".damaged-1")), c.movedAside);
        if (!c.ghostOn) {
            EXPECT_FALSE(w.engine->dataStoreOpened(GhostRun::file(1)));
            EXPECT_EQ(readText(file), before);
        }
        bool found = false;
        for (const auto& [level, line] : w.log.lines) found = found || (c.logged && line.find(c.logged) != std::string::npos);
        EXPECT_EQ(found, c.logged != nullptr);
    }
}

// A pause in the middle of the run, and the rest of the run as much later as the game was out
// of play: the same win in the same time.
TEST(BestRun, PausesAreLeftOutOfTheTime) {
    BestRunWorld w;
    ASSERT_EQ(w.play(levelOneSolution()).result, "won");
    const int unpaused = w.clock().frames;

    // Nothing is held at this frame of the solution.
    constexpr std::uint64_t kPause = 430;
    std::vector<std::pair<std::uint64_t, std::string>> events;
    std::istringstream in(levelOneSolution());
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        std::uint64_t frame;
        std::string rest;
        if (line.empty() || line[0] == '#' || !(words >> frame)) continue;
        std::getline(words, rest);
        events.push_back({frame, rest});
    }
    auto script = [&](std::uint64_t shift) {
        std::string out;
        for (const auto& [frame, rest] : events)
            if (frame < kPause) out += std::to_string(frame) + rest + "\n";
        out += std::to_string(kPause) + " tap PauseButton\n" + std::to_string(kPause + 60) + " tap ResumeButton\n";
        for (const auto& [frame, rest] : events)
            if (frame >= kPause) out += std::to_string(frame + shift) + rest + "\n";
        return out;
    };
    // How long the pause keeps the game out of play: until the clock runs again.
    std::uint64_t resumed = 0;
    int before = 0;
    w.play(script(100000), [&](std::uint64_t frame) {
        const int frames = w.clock().frames;
        if (frame + 1 == kPause) before = frames;
        if (frame >= kPause && !resumed && frames > before) resumed = frame;
    });
    ASSERT_GT(resumed, kPause + 60);
    ASSERT_EQ(w.play(script(resumed - kPause)).result, "won");
    EXPECT_EQ(w.clock().frames, unpaused);
}
