/*
 * Declares the object that joins an engine to an SDL window, renderer, mixer and input state. It
 * can be run in two ways: run returns an exit value, while runFromBrowser keeps its arguments in a
 * BrowserLoop for later display callbacks. Both kinds of windowed loop hold their state between
 * frames in a WindowedLoop, which windowedFrame is handed by reference and whose FrameResult tells
 * the caller how to go on.
 */
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>

#include <SDL.h>

#include "platform/DrawList.h"
#include "platform/sdl/FixedStepClock.h"
#include "platform/sdl/Frontend.h"
#include "platform/sdl/InputMap.h"
#include "platform/sdl/SdlMixer.h"
#include "platform/sdl/SdlPlatformBridge.h"
#include "platform/sdl/SdlRenderer.h"
#include "platform/sdl/TouchControlsPolicy.h"

namespace leap::sdl {

class SdlFrontend : public Frontend {
public:
    SdlFrontend(const FrontendOptions& options, Log& log);
    ~SdlFrontend() override;
    bool open();

    std::unique_ptr<AudioOutput> makeAudioOutput() override;
    std::unique_ptr<PlatformBridge> makePlatformBridge() override;
    int run(Engine& engine, const FrameHooks& hooks) override;
    void runFromBrowser(Engine& engine, FrameHooks hooks, std::function<void()> stopped) override;
    std::optional<WindowRect> widgetOnScreen(Engine& engine, std::string_view name) const override;

private:
    // What the windowed loop keeps from one display frame to the next.
    struct WindowedLoop {
        explicit WindowedLoop(FixedStepClock c) : clock(c) { clock.startWithAStepDue(); }
        FixedStepClock clock;
        DrawList previous, current;
        bool haveFrame = false;
        bool sceneChanged = false;
        std::uint64_t frame = 0;
        Uint64 last = 0;
    };
    // The loop a page runs from its display callback.
    struct BrowserLoop {
        // Not owned: the engine has to outlive this loop, while the hooks and the stopped callback
        // are held by value.
        Engine* engine;
        FrameHooks hooks;
        std::function<void()> stopped;
        WindowedLoop loop;
    };
    enum class FrameResult { Drawn, Waiting, Stop };
    int runWindowed(Engine& engine, const FrameHooks& hooks);
    // One display frame: events, the steps due, the picture.
    FrameResult windowedFrame(Engine& engine, const FrameHooks& hooks, WindowedLoop& loop);
    int runScreenshot(Engine& engine, const FrameHooks& hooks);
    // Captures the frame the engine just simulated (called at its render step).
    DrawList capture(Engine& engine);
    void pollEvents(Engine& engine);
    void handleKey(const SDL_KeyboardEvent& e);
    void updateApplicationPause(Engine& engine);
    Vec2 windowToCanvas(float x, float y, bool normalised) const;
    std::vector<SdlRenderer::Toast> currentToasts();
    double displayPeriod() const;

    FrontendOptions m_options;
    Log& m_log;
    SDL_Window* m_window = nullptr;
    SDL_Renderer* m_sdlRenderer = nullptr;
    // Its destructor frees textures made on m_sdlRenderer, so it must go before that renderer is
    // destroyed; plain member destruction comes only after the destructor's body.
    std::unique_ptr<SdlRenderer> m_renderer;
    // SdlMixer::open gives null without a usable device, so null here means a silent game.
    std::shared_ptr<SdlMixer> m_mixer;
    // Made with the object, so it exists before any bridge that shares it.
    std::shared_ptr<DesktopRequests> m_requests = std::make_shared<DesktopRequests>();
    InputMap m_input;
    std::uint64_t m_bindingsRevision = 0;
    TouchControlsPolicy m_touchControls{FrontendOptions::TouchControls::Auto, false};
    std::uint64_t m_touchControlsScene = 0;  // the scene load its buttons were found in
    // Keyed by SDL's instance id, which stays the same while a pad is connected, unlike its device
    // index.
    std::map<SDL_JoystickID, SDL_GameController*> m_pads;
    bool m_vsync = false;
    bool m_closed = false;
    bool m_focused = true;
    bool m_minimized = false;
    bool m_firstFrameDrawn = false;
    bool m_videoStarted = false;
    bool m_padsStarted = false;
    std::unique_ptr<BrowserLoop> m_browserLoop;
};

}  // namespace leap::sdl
