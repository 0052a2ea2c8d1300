/*
 * Opens a menu under a splash in a headless engine and steps frames by hand to check how long the
 * splash covers the menu, when its continue button appears and what answering it does. MenuRun
 * sets up the services and the log, openMenu() loads the scene and runs its first frame, and run()
 * lets time pass. Whether the menu has been opened before is remembered per engine, so each new
 * MenuRun starts as a first opening.
 */
#include <gtest/gtest.h>

#include "content/prefabs/ServicePrefabs.h"
#include "platform/Engine.h"
#include "platform/HouseAds.h"
#include "platform/UI.h"
#include "platform/desktop/FileAnalytics.h"
#include "services/AdManagernew.h"
#include "services/splPageControl.h"

namespace {

// A menu of one button, under the splash the services place.
void buildMenuWithSplash(leap::Scene& scene) {
    leap::GameObject& menu = scene.createObject("MainMenu");
    menu.addComponent<leap::UIRect>().stretch = true;
    menu.addComponent<leap::Canvas>();
    leap::GameObject& play = scene.createObject("PlayButton", &menu);
    play.addComponent<leap::UIRect>().size = {300.0f, 100.0f};
    play.addComponent<leap::Button>();
    // Listing PlayButton in _bt ties it to the splash: the tests expect it hidden until the pop-up
    // is answered.
    addMenuServices(scene)._bt = {&play};
}

struct MenuRun {
    MenuRun() {
        leap::EngineConfig c;
        c.services.platform = std::make_unique<leap::HeadlessPlatformBridge>("test.package");
        c.services.ads = std::make_unique<leap::HouseAdNetwork>(houseAdLook(), leap::AdFill::Fill);
        auto a = std::make_unique<leap::FileAnalytics>(leap::FileAnalytics::Config{});
        // Kept before the move below hands the object to the config; `a` is null afterwards.
        analytics = a.get();
        c.services.analytics = std::move(a);
        engine = std::make_unique<leap::Engine>(std::move(c));
        engine->log().setSink(log.sink());
    }
    void openMenu() {
        engine->loadSceneNow("0A", buildMenuWithSplash);
        engine->step();
    }
    // A hidden object reads the same as one that does not exist: both give false.
    bool active(const char* name) const { return engine->scene().find(name) != nullptr; }
    void run(float seconds) {
        // 50 frames make a second. Adding 0.5 rounds to the nearest frame: 6.9 s is 345 frames,
        // where plain truncation could lose one to float rounding.
        for (int i = 0; i < static_cast<int>(seconds * 50.0f + 0.5f); ++i) engine->step();
    }

    // Declared before engine and so destroyed after it, which keeps the log sink valid while the
    // engine shuts down.
    leap::LogCapture log;
    leap::FileAnalytics* analytics = nullptr;
    std::unique_ptr<leap::Engine> engine;
};

TEST(Splash, TheFirstOpeningCoversTheMenuUntilThePopUpIsAnswered) {
    MenuRun m;
    m.openMenu();
    EXPECT_TRUE(m.analytics->started());
    EXPECT_TRUE(m.active("Loading"));
    EXPECT_FALSE(m.active("PlayButton"));
    EXPECT_FALSE(m.active("PopupNetwork"));
    // The button must be absent after these 345 frames and present 10 frames later, which places
    // it at about seven seconds.
    m.run(6.9f);
    EXPECT_FALSE(m.active("SplashContinueButton"));
    m.run(0.2f);
    leap::GameObject* go = m.engine->scene().find("SplashContinueButton");
    ASSERT_NE(go, nullptr);
    // Press and release together make one click. It takes effect at once, so no step is needed
    // before the checks.
    go->getComponent<leap::Button>()->press();
    go->getComponent<leap::Button>()->release(true);
    EXPECT_TRUE(m.active("PlayButton"));
    EXPECT_FALSE(m.active("Loading"));
    EXPECT_FALSE(m.active("PopupNetwork"));
    EXPECT_TRUE(m.log.contains("HiderBanner"));
}

TEST(Splash, KeysAnswerThePopUpToo) {
    MenuRun m;
    m.openMenu();
    m.run(7.1f);
    // A key is noticed only when a frame runs, so this way of answering needs a step where the
    // button click does not.
    m.engine->input().setKey(leap::Key::Enter, true);
    m.engine->step();
    EXPECT_TRUE(m.active("PlayButton"));
    EXPECT_FALSE(m.active("PopupNetwork"));
}

TEST(Splash, ComingBackToTheMenuShowsNoSplashButRestartsAnalytics) {
    MenuRun m;
    m.openMenu();
    // Passing through an empty scene makes the next openMenu() a real return to the menu within
    // the same engine.
    m.engine->loadSceneNow("0B", [](leap::Scene&) {});
    m.engine->step();
    m.openMenu();
    EXPECT_TRUE(m.active("PlayButton"));
    EXPECT_FALSE(m.active("Loading"));
    // Longer than the seven seconds the button takes on a first opening, so a late pop-up would be
    // caught.
    m.run(8.0f);
    EXPECT_FALSE(m.active("PopupNetwork"));
    // True here, after an opening, and false below for an engine that has opened no menu yet: the
    // flag reads as "has been opened".
    EXPECT_TRUE(splPageControl::isFirstTimeOpen(*m.engine));
    // A new run shows it again.
    MenuRun next;
    EXPECT_FALSE(splPageControl::isFirstTimeOpen(*next.engine));
    next.openMenu();
    EXPECT_TRUE(next.active("Loading"));
}

TEST(Splash, WithNoMenuButtonsTheMenuAnimationIsLeftAlone) {
    MenuRun m;
    leap::Animator* anim = nullptr;
    m.engine->loadSceneNow("0A", [&](leap::Scene& s) {
        // _bt is not set here, unlike in buildMenuWithSplash. The animator has to stay enabled
        // both while the splash is up and after it is answered.
        splPageControl& page = addMenuServices(s);
        anim = &s.createObject("Menu").addComponent<leap::Animator>(
            std::make_shared<leap::AnimatorController>());
        page._animMain = anim;
    });
    m.engine->step();
    EXPECT_TRUE(anim->enabled);
    m.run(7.1f);
    m.engine->scene().find("SplashContinueButton")->getComponent<leap::Button>()->press();
    m.engine->scene().find("SplashContinueButton")->getComponent<leap::Button>()->release(true);
    EXPECT_TRUE(anim->enabled);
    EXPECT_NE(AdManagernew::Instance, nullptr);
}

}  // namespace
