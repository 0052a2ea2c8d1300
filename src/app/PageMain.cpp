// The page's start. web/page.js has by now mounted the saved game (/data, the browser's
// IndexedDB), written the page's settings (/page/settings.json: the settings file served with
// the page and the allowed query values) and, for ?input=, the script (/page/input.txt); the
// command line it hands over holds only what the query string may ask for.
#include <emscripten.h>

#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/Runner.h"
#include "content/report/RunReport.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/sdl/Frontend.h"

namespace {

// Everything the page runs on; it lives as long as the tab.
struct Page {
    leap::Log bootLog;  // the frontend's log: it must outlive main()
    RunOptions options;
    std::unique_ptr<leap::sdl::Frontend> frontend;
    GameSession session;
    bool summaryShown = false;
    std::string scene;
};

leap::sdl::FrontendOptions::TouchControls touchControls(const leap::Settings& settings, leap::Log& log) {
    const std::string v = settings.choice("LEAPLING_TOUCH_CONTROLS", {"auto", "on", "off"}, log);
    if (v == "on") return leap::sdl::FrontendOptions::TouchControls::On;
    if (v == "off") return leap::sdl::FrontendOptions::TouchControls::Off;
    return leap::sdl::FrontendOptions::TouchControls::Auto;
}

}  // namespace

// For the browser test: where the named widget is shown now, in CSS pixels, as
// Module.leapWidgetRect ({x, y, w, h}, or null when it is not shown). 1 when shown.
extern "C" EMSCRIPTEN_KEEPALIVE int leap_widget_on_screen(Page* page, const char* name) {
    auto rect = page->frontend->widgetOnScreen(*page->session.engine, name);
    if (!rect) {
        EM_ASM(Module.leapWidgetRect = null);
        return 0;
    }
    EM_ASM((Module.leapWidgetRect = {x : $0, y : $1, w : $2, h : $3}), rect->x, rect->y, rect->w, rect->h);
    return 1;
}

// For the browser test: where the scene's object of that name stands, in world units, as
// Module.leapObjectPosition ({x, y}, or null when there is none). 1 when found.
extern "C" EMSCRIPTEN_KEEPALIVE int leap_object_position(Page* page, const char* name) {
    const leap::GameObject* object = page->session.engine->scene().find(name);
    if (!object) {
        EM_ASM(Module.leapObjectPosition = null);
        return 0;
    }
    const leap::Vec3 at = object->position();
    EM_ASM((Module.leapObjectPosition = {x : $0, y : $1}), at.x, at.y);
    return 1;
}

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    auto parsed = parseCommandLine(args);
    if (auto* error = std::get_if<CommandLineError>(&parsed)) {
        std::cerr << "leapling: " << error->message << '\n';
        return 2;
    }
    auto* page = new Page;
    page->options = std::get<RunOptions>(parsed);
    page->options.dataDir = "/data";
    const std::filesystem::path settingsFile = "/page/settings.json";

    leap::Log& bootLog = page->bootLog;
    leap::Settings settings = leap::Settings::load(settingsFile, bootLog);
    leap::sdl::FrontendOptions fo;
    fo.assetDir = "/assets";
    fo.touchControls = touchControls(settings, bootLog);
    if (auto package = settings.get("LEAPLING_PACKAGE_NAME")) fo.packageName = *package;
    page->frontend = leap::sdl::Frontend::create(fo, bootLog);
    if (!page->frontend) {
        std::cerr << "leapling: the page cannot draw (see above)\n";
        EM_ASM(Module.leapStopped && Module.leapStopped("This browser cannot show the game."));
        return 2;
    }
    leap::EngineConfig config;
    config.audio = page->frontend->makeAudioOutput();
    config.services.platform = page->frontend->makePlatformBridge();
    if (int status = preparePage(page->options, page->session, std::move(config), settingsFile)) {
        EM_ASM(Module.leapStopped && Module.leapStopped("The game could not start (see the console)."));
        return status;
    }
    leap::Engine& engine = *page->session.engine;
    if (!page->options.verbose) engine.log().setMinimumLevel(leap::LogLevel::Warning);
    // Each save starts the browser's flush at once.
    engine.prefs().setSavedHook([] { EM_ASM(Module.leapSaved && Module.leapSaved()); });

    leap::sdl::FrameHooks hooks;
    hooks.beforeFrame = [page](std::uint64_t f) { page->session.input->apply(*page->session.engine, f); };
    hooks.afterFrame = [page](std::uint64_t f) {
        if (const std::string& scene = page->session.engine->sceneName(); scene != page->scene) {
            page->scene = scene;
            std::cout << "leapling: scene " << scene << std::endl;
        }
        // A scripted run reports its summary once, as the headless runner does.
        if (page->options.input && !page->summaryShown && runOutcome(*page->session.engine).ended) {
            page->summaryShown = true;
            std::cout << summaryLine(*page->session.engine, f + 1) << std::endl;
        }
        return true;
    };
    EM_ASM({ Module.leapPage = $0; }, page);
    page->frontend->runFromBrowser(engine, std::move(hooks), [page] {
        page->session.engine->shutdown();
        EM_ASM(Module.leapStopped && Module.leapStopped("You may close this tab."));
    });
    return 0;
}
