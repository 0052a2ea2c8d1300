#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>

#include "platform/Services.h"

namespace leap {
class Log;
}

namespace leap::sdl {

// What the bridge leaves for the window loop: toasts to draw and a request to quit.
struct DesktopRequests {
    struct Toast {
        std::string text;
        std::uint64_t shownAtMs = 0;
    };
    std::deque<Toast> toasts;
    bool quit = false;
    std::optional<bool> fullScreen;
};

// The platform bridge on a desktop: toasts drawn over the game, addresses opened by the
// system's handler (never a shell), quitting through the window loop.
class SdlPlatformBridge : public PlatformBridge {
public:
    static constexpr std::size_t kMaxToasts = 3;

    SdlPlatformBridge(std::shared_ptr<DesktopRequests> requests, std::string packageName, Log& log)
        : m_requests(std::move(requests)), m_packageName(std::move(packageName)), m_log(log) {}

    void showToast(std::string_view message) override;
    std::string packageName() const override { return m_packageName; }
    bool openUrl(std::string_view url) override;
    void quit() override { m_requests->quit = true; }
    void setFullScreen(bool full) override { m_requests->fullScreen = full; }
    std::string currentActivity() const override { return "desktop"; }

    // The address a desktop browser can open, or nothing for one it must not.
    static std::optional<std::string> desktopAddress(std::string_view url);

private:
    std::shared_ptr<DesktopRequests> m_requests;
    std::string m_packageName;
    Log& m_log;
};

}  // namespace leap::sdl
