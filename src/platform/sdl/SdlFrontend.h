#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>

#include <SDL.h>

#include "platform/DrawList.h"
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

private:
    int runWindowed(Engine& engine, const FrameHooks& hooks);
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
    std::unique_ptr<SdlRenderer> m_renderer;
    std::shared_ptr<SdlMixer> m_mixer;
    std::shared_ptr<DesktopRequests> m_requests = std::make_shared<DesktopRequests>();
    InputMap m_input;
    std::uint64_t m_bindingsRevision = 0;
    TouchControlsPolicy m_touchControls{FrontendOptions::TouchControls::Auto, false};
    std::uint64_t m_touchControlsScene = 0;  // the scene load its buttons were found in
    std::map<SDL_JoystickID, SDL_GameController*> m_pads;
    bool m_vsync = false;
    bool m_closed = false;
    bool m_focused = true;
    bool m_minimized = false;
    bool m_videoStarted = false;
    bool m_padsStarted = false;
};

}  // namespace leap::sdl
