/*
 * Picks the desktop implementations behind a run's services and stores them in the caller's
 * services object. The settings are read from that same object, so they must be filled in before
 * the call. The windowed flag only decides whether notifications get a display.
 */
#include "app/DesktopServices.h"

#include "content/prefabs/ServicePrefabs.h"
#include "platform/HouseAds.h"
#include "platform/desktop/DesktopNotifications.h"
#include "platform/desktop/FileAnalytics.h"
#include "platform/desktop/HttpRemoteConfig.h"

void makeDesktopServices(leap::Services& services, const std::optional<std::filesystem::path>& dataDir,
                         leap::Log& log, bool windowed) {
    const leap::Settings& settings = services.settings;
    if (!services.platform)
        services.platform = std::make_unique<leap::HeadlessPlatformBridge>(
            settings.get("LEAPLING_PACKAGE_NAME", "com.leapling.game"));

    // With off, services.ads is left as the caller passed it. With nofill a network is still
    // installed, so on and nofill differ only in the fill mode it is given.
    const std::string ads = settings.choice("LEAPLING_ADS", {"on", "off", "nofill"}, log);
    if (ads != "off")
        services.ads = std::make_unique<leap::HouseAdNetwork>(
            houseAdLook(), ads == "on" ? leap::AdFill::Fill : leap::AdFill::NoFill);

    services.remoteConfig = std::make_unique<leap::HttpRemoteConfig>(settings.get("LEAPLING_REMOTE_CONFIG_URL"),
                                                                     "LEAPLING_REMOTE_CONFIG_URL");

    leap::FileAnalytics::Config a;
    a.dir = dataDir;
    a.enabled = settings.choice("LEAPLING_ANALYTICS", {"on", "off"}, log) == "on";
    a.uploadUrl = settings.get("LEAPLING_ANALYTICS_URL");
    services.analytics = std::make_unique<leap::FileAnalytics>(std::move(a));

    // Headless runs never ask the system: their notifications are toasts, on a fixed frame.
    services.notifications = std::make_unique<leap::DesktopNotifications>(
        windowed ? leap::systemNotificationDisplay() : nullptr);
}
