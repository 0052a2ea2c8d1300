/*
 * Checks two engine services with small hand-made scenes: the application pause notice, which
 * reaches active behaviours and saves the preferences, and the collection of sprites into a draw
 * list. The first test takes one engine through load, step, pause, resume and shutdown, and reads
 * the preference file back through separate stores. The second fills an engine's scene directly
 * and inspects the collected list.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "EngineTestSupport.h"
#include "platform/DrawList.h"
#include "platform/SpriteRenderer.h"

namespace fs = std::filesystem;

TEST(ApplicationPause, ReachesActiveBehavioursAndSavesTheStore) {
    // The process id keeps test runs that overlap from sharing a folder.
    fs::path dir = fs::temp_directory_path() / ("leapling-pause-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    std::vector<std::string> journal;
    {
        leap::EngineConfig config;
        config.prefsFile = dir / "prefs.json";
        leap::Engine engine(std::move(config));
        engine.loadSceneNow("t", [&](leap::Scene& s) {
            s.createObject("on").addComponent<Recorder>(&journal);
            s.createObject("off").addComponent<Recorder>(&journal);
            s.find("off")->setActive(false);
        });
        engine.step();
        engine.prefs().setInt("gemsOwned", 12);
        // Drops whatever loading and the first step have journalled, so the exact comparison below
        // sees the pause alone.
        journal.clear();

        engine.applicationPause(true);
        engine.applicationPause(true);  // told twice, delivered once
        EXPECT_EQ(journal, (std::vector<std::string>{"on:Pause"}));
        // Saved on the way to the background: a phone may kill the process now.
        EXPECT_EQ(leap::PreferenceStore(dir / "prefs.json", nullptr).getInt("gemsOwned"), 12);
        engine.applicationPause(false);
        EXPECT_EQ(journal.back(), "on:Resume");

        // The pause has already saved 12, so finding 13 in the file afterwards needs another save
        // while the engine shuts down.
        engine.prefs().setInt("gemsOwned", 13);
        engine.shutdown();
    }
    EXPECT_EQ(leap::PreferenceStore(dir / "prefs.json", nullptr).getInt("gemsOwned"), 13);
    fs::remove_all(dir);
}

TEST(DrawListCollect, SortsByOrderAndCarriesMirroring) {
    leap::Engine engine;
    leap::Scene& s = engine.scene();
    auto& back = s.createObject("back");
    back.addComponent<leap::SpriteRenderer>("sky", -5);
    auto& enemy = s.createObject("enemy");
    enemy.setLocalScale({-1.0f, 1.0f, 1.0f});
    enemy.addComponent<leap::SpriteRenderer>("walker", 3);
    auto& front = s.createObject("front");
    front.addComponent<leap::SpriteRenderer>("coin", 3);
    auto& hidden = s.createObject("hidden");
    hidden.addComponent<leap::SpriteRenderer>("ghost", 9).enabled = false;

    // Of four sprites the disabled one at order 9 is left out, and the rest come sorted as -5, 3,
    // 3.
    leap::DrawList list = leap::DrawList::collect(engine);
    ASSERT_EQ(list.sprites.size(), 3u);
    EXPECT_EQ(list.sprites[0].sprite, "sky");
    EXPECT_EQ(list.sprites[1].sprite, "walker");  // same order: creation order
    EXPECT_EQ(list.sprites[2].sprite, "coin");
    EXPECT_FLOAT_EQ(list.sprites[1].scale.x, -1.0f);
    EXPECT_FALSE(list.hasView);
}
