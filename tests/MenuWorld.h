#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "content/GameContent.h"
#include "core/GameManager.h"
#include "menus/OtherDialogsManager.h"
#include "platform/Engine.h"
#include "platform/UI.h"

// A platform bridge that remembers what the game asked of it.
struct RecordingBridge : leap::PlatformBridge {
    std::vector<std::string> urls, toasts;
    bool quitAsked = false;
    void showToast(std::string_view m) override { toasts.emplace_back(m); }
    std::string packageName() const override { return "com.example.leap"; }
    bool openUrl(std::string_view url) override {
        urls.emplace_back(url);
        return true;
    }
    void quit() override { quitAsked = true; }
    std::string currentActivity() const override { return "test"; }
    std::optional<std::string> intentExtra(std::string_view) const override { return std::nullopt; }
};

// The game's own scenes ("0A", "0B", the shipped levels) in an engine with a silent recording
// audio output, a recording platform bridge and a saved game prepared in memory.
class MenuWorld {
public:
    explicit MenuWorld(const std::map<std::string, int>& saved = {}, const std::string& first = "0A",
                       std::unique_ptr<leap::AdNetwork> ads = nullptr)
        : content(LEAP_ASSET_DIR) {
        auto out = std::make_unique<leap::NullAudioOutput>();
        // The raw pointer is taken before ownership moves into the config; it stays usable only as
        // long as the engine lives.
        audio = out.get();
        auto bridge = std::make_unique<RecordingBridge>();
        platform = bridge.get();
        leap::EngineConfig config;
        config.audio = std::move(out);
        config.services.platform = std::move(bridge);
        config.services.ads = std::move(ads);
        engine = std::make_unique<leap::Engine>(std::move(config));
        // The sink is attached before the scene list is built, so messages from reading the
        // content are captured too.
        engine->log().setSink(log.sink());
        // Saved values go in before the first scene loads, so objects that read preferences as
        // they start find them.
        for (const auto& [key, value] : saved) engine->prefs().setInt(key, value);
        engine->setSceneList(content.sceneList(engine->log()));
        engine->loadSceneNow(first);
    }

    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine->step();
    }
    // The condition is tested before each step, so one that already holds costs no frame, and once
    // more after the last step.
    bool stepUntil(const std::function<bool()>& done, int maxFrames = 600) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            engine->step();
        }
        return done();
    }
    // The scene loaded and through its first frame.
    bool reachScene(const std::string& name) {
        if (!stepUntil([&] { return engine->sceneName() == name; })) return false;
        engine->step();
        return engine->sceneName() == name;
    }
    // As an input script's tap does: the active button of that name, pressed and released.
    bool tap(const std::string& name) {
        leap::GameObject* o = engine->scene().find(name);
        leap::Button* b = o ? o->getComponent<leap::Button>() : nullptr;
        if (!b) return false;
        b->press();
        b->release(true);
        return true;
    }
    // A key down for one frame, then up for one.
    void press(leap::Key key) {
        engine->input().setKey(key, true);
        engine->step();
        engine->input().setKey(key, false);
        engine->step();
    }
    template <class T>
    T* find() const {
        return engine->scene().findObjectOfType<T>();
    }
    leap::GameObject* object(const std::string& name) {
        leap::GameObject* found = nullptr;
        // The visit goes through the whole scene, so the check on found keeps the first match when
        // several objects share a name.
        engine->scene().forEachObject([&](leap::GameObject& o) {
            if (!found && !o.isDestroyed() && o.name() == name) found = &o;
        });
        return found;
    }
    const leap::Image* image(const std::string& name) {
        leap::GameObject* o = object(name);
        return o ? o->getComponent<leap::Image>() : nullptr;
    }
    // Dereferences without a check: the current scene must hold a GameManager.
    GameManager& gm() { return *find<GameManager>(); }
    OtherDialogsManager& dialogs() { return *find<OtherDialogsManager>(); }
    int plays(const std::string& clip) const {
        int n = 0;
        for (const auto& e : audio->events())
            if (e.what == "play" && e.clip == clip) ++n;
        return n;
    }

    GameContent content;
    leap::NullAudioOutput* audio = nullptr;
    RecordingBridge* platform = nullptr;
    leap::LogCapture log;
    // Declared last and so destroyed first, while the content and the log it was given are still
    // alive.
    std::unique_ptr<leap::Engine> engine;
};
