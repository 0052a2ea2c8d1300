#include "app/DesktopServices.h"

#include "content/prefabs/ServicePrefabs.h"
#include "platform/HouseAds.h"
#include "platform/desktop/DesktopNotifications.h"
#include "platform/desktop/FileAnalytics.h"
#include "platform/desktop/HttpRemoteConfig.h"

std::optional<std::string> makeDesktopServices(leap::Services& services,
                                               const std::optional<std::filesystem::path>& dataDir) {
    const leap::Settings& settings = services.settings;
    if (!services.platform)
        services.platform = std::make_unique<leap::HeadlessPlatformBridge>(
            settings.get("LEAPLING_PACKAGE_NAME", "com.leapling.game"));

    const std::string ads = settings.get("LEAPLING_ADS", "on");
    if (ads == "on" || ads == "nofill")
        services.ads = std::make_unique<leap::HouseAdNetwork>(
            houseAdLook(), ads == "on" ? leap::AdFill::Fill : leap::AdFill::NoFill);
    else if (ads != "off")
        return "LEAPLING_ADS is \"" + ads + "\"; it takes on, off or nofill";

    services.remoteConfig =
        std::make_unique<leap::HttpRemoteConfig>(settings.get("LEAPLING_REMOTE_CONFIG_URL"));

    const std::string analytics = settings.get("LEAPLING_ANALYTICS", "on");
    if (analytics != "on" && analytics != "off")
        return "LEAPLING_ANALYTICS is \"" + analytics + "\"; it takes on or off";
    leap::FileAnalytics::Config a;
    a.dir = dataDir;
    a.enabled = analytics == "on";
    a.uploadUrl = settings.get("LEAPLING_ANALYTICS_URL");
    services.analytics = std::make_unique<leap::FileAnalytics>(std::move(a));

    services.notifications =
        std::make_unique<leap::DesktopNotifications>(leap::systemNotificationDisplay());
    return std::nullopt;
}
