/*
 * Checks that the sprite references found in built level scenes and in the player's animations
 * name sheets and frames that exist on disk. Level files are loaded, built into real scenes and
 * run for one frame; referencesOf() then gathers the references and missing() looks each one up in
 * the sheets that sheets() has loaded. A separate test makes sure the level files span the listed
 * worlds and themes, since a combination without a level would go unexamined.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>

#include "TestEngine.h"
#include "content/GameContent.h"
#include "content/levels/LevelFile.h"
#include "content/levels/LevelScene.h"
#include "content/prefabs/CoinPrefab.h"
#include "content/prefabs/FoodPrefab.h"
#include "content/prefabs/PlayerAnimation.h"
#include "platform/Animator.h"
#include "platform/SpriteRenderer.h"
#include "platform/UI.h"
#include "platform/sdl/SpriteText.h"

namespace fs = std::filesystem;
using leap::sdl::SpriteSheet;
using leap::sdl::SpriteText;

namespace {

const fs::path kSprites = fs::path(LEAP_ASSET_DIR) / "sprites";

// Every shipped sheet by name, loaded once.
const std::map<std::string, SpriteSheet>& sheets() {
    // Built on the first call and shared by later ones. A sheet that fails to load is left out
    // silently and shows up later as "no sheet" for the references that need it. If two files give
    // the same sheet name, emplace keeps the first.
    static const auto all = [] {
        std::map<std::string, SpriteSheet> m;
        for (const auto& entry : fs::directory_iterator(kSprites))
            if (entry.path().extension() == ".txt")
                if (auto r = SpriteText::load(entry.path()); r.sheet) m.emplace(r.sheet->name, *r.sheet);
        return m;
    }();
    return all;
}

// "" when the reference names a frame that is drawn; otherwise what is missing.
std::string missing(const std::string& reference) {
    auto ref = SpriteText::splitReference(reference);
    auto it = sheets().find(std::string(ref.sheet));
    if (it == sheets().end()) return "no sheet " + std::string(ref.sheet);
    // A reference without a frame part asks for the sheet alone, so finding the sheet is enough.
    if (!ref.frame.empty() && it->second.findFrame(ref.frame) < 0)
        return "no frame " + std::string(ref.frame);
    return {};
}

// Empty frame names are skipped because they refer to no picture. The set merges frames that
// several states share.
void collect(const leap::AnimatorController& c, std::set<std::string>& out) {
    for (const auto& state : c.states)
        for (const auto& frame : state.clip.frames)
            if (!frame.empty()) out.insert(frame);
}

// Every picture a scene can show: its renderers, its images, and every frame of every state
// of its animators (reached or not).
std::set<std::string> referencesOf(leap::Scene& scene) {
    std::set<std::string> out;
    scene.forEachObject([&](leap::GameObject& o) {
        // The three checks are independent, not alternatives, because one object may carry several
        // of these components.
        if (auto* r = o.getComponent<leap::SpriteRenderer>(); r && !r->sprite.empty()) out.insert(r->sprite);
        if (auto* img = o.getComponent<leap::Image>(); img && !img->sprite.empty()) out.insert(img->sprite);
        if (auto* a = o.getComponent<leap::Animator>()) collect(a->controller(), out);
    });
    return out;
}

// directory_iterator does not descend into subfolders, so fixtures/look is listed beside fixtures.
// Both callers assert that each file loads, so a .json that is not a level must not be put
// directly into these folders. The files come in no fixed order.
std::vector<fs::path> levelFiles() {
    std::vector<fs::path> files;
    for (const fs::path& dir : {fs::path(LEAP_TEST_DIR) / "fixtures" / "look",
                                fs::path(LEAP_TEST_DIR) / "fixtures", fs::path(LEAP_ASSET_DIR) / "levels"})
        for (const auto& entry : fs::directory_iterator(dir))
            if (entry.path().extension() == ".json") files.push_back(entry.path());
    return files;
}

}  // namespace

TEST(SpriteCoverage, LookFixturesCoverEveryWorldAndTheme) {
    std::set<std::string> seen;
    const PrefabCatalog catalog = makeGameCatalog();
    for (const fs::path& file : levelFiles()) {
        auto loaded = loadLevelFile(file, catalog);
        ASSERT_TRUE(loaded.level) << file;
        seen.insert(loaded.level->world + "_" + loaded.level->theme);
    }
    // Three worlds times four themes make 12 combinations, each needing at least one level file. A
    // new world or theme is checked only once it is added to these lists.
    for (const char* world : {"green", "ice", "desert"})
        for (const char* theme : {"overworld", "underground", "castle", "water"})
            EXPECT_TRUE(seen.count(std::string(world) + "_" + theme)) << world << " " << theme;
}

// Every sprite a level asks for, in every world and theme, is drawn: nothing shows as a
// placeholder.
TEST(SpriteCoverage, EveryPictureALevelCanShowExists) {
    const PrefabCatalog catalog = makeGameCatalog();
    for (const fs::path& file : levelFiles()) {
        auto loaded = loadLevelFile(file, catalog);
        ASSERT_TRUE(loaded.level) << file;
        // A new engine for each file keeps the objects and state of one level out of the next.
        SilentEngine world;
        const LevelData level = *loaded.level;
        // The builder captures level and catalog by reference, so both must be alive whenever it
        // runs; loadSceneNow("1") below runs it. The other two scenes are listed with empty
        // builders.
        world.engine->setSceneList({{"0A", {}}, {"0B", {}}, {"1", [&](leap::Scene& s) {
                                                                 buildLevelScene(s, level, catalog);
                                                                 // What boxes release, built as they build
                                                                 // it.
                                                                 buildGrowthFood(s);
                                                                 buildStarFood(s);
                                                                 buildFlyingCoin(s);
                                                                 buildCoinGlitter(s);
                                                             }}});
        world.engine->loadSceneNow("1");
        // References are read after one frame, so sprites that components set in their first
        // update are included.
        world.engine->step();
        for (const std::string& ref : referencesOf(world.engine->scene())) {
            const std::string what = missing(ref);
            EXPECT_TRUE(what.empty()) << file.filename() << ": '" << ref << "': " << what;
        }
    }
}

// The player's animations name every pose of every skin in both forms.
TEST(SpriteCoverage, EveryPoseOfEverySkinIsDrawn) {
    std::set<std::string> frames;
    collect(*makePlayerAnimatorController(), frames);
    std::set<std::string> skins;
    for (const std::string& ref : frames) {
        skins.insert(std::string(SpriteText::splitReference(ref).sheet));
        EXPECT_TRUE(missing(ref).empty()) << ref << ": " << missing(ref);
    }
    // A fixed count keeps the loop above from passing merely because the controller names few
    // frames. It has to change together with the number of skin sheets.
    EXPECT_EQ(skins.size(), 12u);
    // Both forms of a skin are drawn in one frame size, so a change of form never jumps.
    for (const std::string& sheet : skins) {
        // at() throws for an unknown sheet. The EXPECT above does not stop the test, so a missing
        // sheet is first reported there and then ends the test here.
        const SpriteSheet& s = sheets().at(sheet);
        EXPECT_EQ(s.frameWidth, 16) << sheet;
        EXPECT_EQ(s.frameHeight, 32) << sheet;
    }
}
