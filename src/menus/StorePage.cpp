/*
 * Builds the store address from the package name and passes it to the platform bridge.
 */
#include "menus/StorePage.h"

#include "platform/Engine.h"

namespace storepage {

std::string packageName(leap::Engine& engine) {
    auto& platform = engine.services().platform;
    return platform ? platform->packageName() : std::string();
}

std::string address(const std::string& packageName) {
    return "market://details?id=" + packageName;
}

void open(leap::Engine& engine, const std::string& packageName) {
    const std::string url = address(packageName);
    // Logged before the bridge is looked up, so a run without one still shows the address.
    engine.log().info("open " + url);
    if (auto& platform = engine.services().platform) platform->openUrl(url);
}

}  // namespace storepage
