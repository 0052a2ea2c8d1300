/*
 * Queues toasts for the window loop to draw and hands web and mail addresses to the system through
 * SDL. openUrl passes on only what desktopAddress returns, and logs a warning when that is nothing
 * or SDL fails.
 */
#include "platform/sdl/SdlPlatformBridge.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>

#include "platform/Log.h"

namespace leap::sdl {

void SdlPlatformBridge::showToast(std::string_view message) {
    m_log.info("toast: " + std::string(message));
    // The time stamp is in SDL ticks. A fourth toast pushes out the oldest.
    m_requests->toasts.push_back({std::string(message), SDL_GetTicks64()});
    while (m_requests->toasts.size() > kMaxToasts) m_requests->toasts.pop_front();
}

std::optional<std::string> SdlPlatformBridge::desktopAddress(std::string_view url) {
    if (url.empty() || url.size() > 2048) return std::nullopt;
    // Compared as unsigned, since a signed char would make bytes from 0x80 up negative and reject
    // them as control characters.
    if (std::any_of(url.begin(), url.end(), [](char c) {
            auto u = static_cast<unsigned char>(c);
            return u <= 0x20 || u == 0x7f || c == '"' || c == '\'' || c == '`' || c == '\\';
        }))
        return std::nullopt;
    // The lower-case copy serves only to match the scheme. Results are cut from the original, so
    // an id such as Abc keeps its capital.
    std::string lower(url);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    // A phone's store address has no desktop handler: send it to the store's web page.
    constexpr std::string_view kStore = "market://details?id=";
    if (lower.rfind(kStore, 0) == 0)
        return "https://play.google.com/store/apps/details?id=" + std::string(url.substr(kStore.size()));
    if (lower.rfind("https://", 0) == 0 || lower.rfind("http://", 0) == 0 || lower.rfind("mailto:", 0) == 0)
        return std::string(url);
    return std::nullopt;
}

bool SdlPlatformBridge::openUrl(std::string_view url) {
    auto address = desktopAddress(url);
    if (!address) {
        m_log.warning("not opening an address that is not a web or mail address");
        return false;
    }
    if (SDL_OpenURL(address->c_str()) != 0) {
        m_log.warning("cannot open " + *address + ": " + SDL_GetError());
        return false;
    }
    return true;
}

}  // namespace leap::sdl
