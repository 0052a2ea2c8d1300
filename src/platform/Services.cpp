/*
 * Passes the engine and the frame pump on to whichever outside services a run has, the platform
 * bridge first. It also holds the launching intent's extras and the headless bridge, which reaches
 * the engine only after attach and until then skips logging and quitting.
 */
#include "platform/Services.h"

#include "platform/Engine.h"

namespace leap {

namespace {

template <class F>
void each(Services& s, F&& f) {
    // The bridge first: the others may toast or read the launching intent when they attach.
    OutsideService* all[] = {s.platform.get(), s.ads.get(), s.remoteConfig.get(), s.analytics.get(),
                             s.notifications.get()};
    for (OutsideService* service : all)
        if (service) f(*service);
}

}  // namespace

std::optional<std::string> PlatformBridge::intentExtra(std::string_view key) const {
    // A stored empty text still counts as present; only a missing key gives nullopt.
    if (auto it = m_intentExtras.find(key); it != m_intentExtras.end()) return it->second;
    return std::nullopt;
}

void PlatformBridge::removeIntentExtra(std::string_view key) {
    if (auto it = m_intentExtras.find(key); it != m_intentExtras.end()) m_intentExtras.erase(it);
}

void PlatformBridge::putIntentExtra(std::string_view key, std::string_view value) {
    // Replaces the value of an existing key. Unlike find, operator[] needs a real string as its
    // key.
    m_intentExtras[std::string(key)] = std::string(value);
}

void HeadlessPlatformBridge::showToast(std::string_view message) {
    // Recorded even before attach, when there is no log to write to.
    m_toasts.emplace_back(message);
    if (m_engine) m_engine->log().info("toast: " + std::string(message));
}

bool HeadlessPlatformBridge::openUrl(std::string_view url) {
    (void)url;
    if (m_engine) m_engine->log().info("not opening an address in a run without a window");
    return false;
}

void HeadlessPlatformBridge::quit() {
    if (m_engine) m_engine->requestQuit();
}

void Services::attach(Engine& engine) {
    each(*this, [&](OutsideService& s) { s.attach(engine); });
}

void Services::pump(bool settle) {
    each(*this, [&](OutsideService& s) { s.pump(settle); });
}

}  // namespace leap
