#include "app/DesktopServices.h"

#include "content/prefabs/ServicePrefabs.h"
#include "platform/HouseAds.h"

std::optional<std::string> makeDesktopServices(leap::Services& services,
                                               const std::optional<std::filesystem::path>& dataDir) {
    (void)dataDir;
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
    return std::nullopt;
}
