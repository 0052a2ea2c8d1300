#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/Audio.h"
#include "platform/Services.h"

namespace leap {
class Engine;
class Log;
}  // namespace leap

namespace leap::sdl {

struct FrontendOptions {
    std::filesystem::path assetDir;
    // Render exactly `frames` fixed steps, then save the last picture here and stop.
    std::optional<std::filesystem::path> screenshot;
    std::optional<std::uint64_t> frames;
    enum class TouchControls { Auto, On, Off } touchControls = TouchControls::Auto;
    std::string packageName = "com.leapling.game";
    int windowWidth = 1280;
    int windowHeight = 720;
};

// Hooks the runner gives the loop. beforeFrame feeds scripted input for frame N (after the
// devices were polled); afterFrame returns false to stop (trace, end of run).
struct FrameHooks {
    std::function<void(std::uint64_t frame)> beforeFrame;
    std::function<bool(std::uint64_t frame)> afterFrame;
};

// The desktop: window, renderer, audio device, input devices. The only place SDL lives.
class Frontend {
public:
    virtual ~Frontend() = default;

    // Opens the window and the audio device (missing audio: one warning, silence).
    // Null with a message in the log when no window can be had.
    static std::unique_ptr<Frontend> create(const FrontendOptions& options, Log& log);

    virtual std::unique_ptr<AudioOutput> makeAudioOutput() = 0;
    virtual std::unique_ptr<PlatformBridge> makePlatformBridge() = 0;

    // Runs frames until the engine asks to quit, the window closes, afterFrame says stop or
    // the screenshot is taken. Returns 0, or 2 when the screenshot could not be written.
    virtual int run(Engine& engine, const FrameHooks& hooks) = 0;
    // The same frames, driven by the browser's display callback, for a page (which must not
    // block): returns at once; `stopped` runs after the last frame. Elsewhere it is run().
    virtual void runFromBrowser(Engine& engine, FrameHooks hooks, std::function<void()> stopped) = 0;

    struct WindowRect {
        float x = 0.0f, y = 0.0f, w = 0.0f, h = 0.0f;  // window pixels, y down
    };
    // Where a named widget that is shown now sits in the window, for tests that touch it as a
    // player would; nothing when no such widget is shown.
    virtual std::optional<WindowRect> widgetOnScreen(Engine& engine, std::string_view name) const = 0;
};

}  // namespace leap::sdl
