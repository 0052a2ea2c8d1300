#pragma once

#include <string>

namespace leap {
class Engine;
}

// The bridge to the local notification plugin. The class names it needs come from the
// settings and are looked up per call, so nothing outlives the engine it serves.
struct MyNotification {
    static constexpr const char* kMainActivitySetting = "LEAPLING_MAIN_ACTIVITY";

    static void SendPush(leap::Engine& engine, const std::string& title, const std::string& des,
                         int timeDelay, bool isSpecial, const std::string& callBack);
    static void CancelAllScheduleNotification(leap::Engine& engine);
    static void CancelAllDisplayNotification(leap::Engine& engine);
    // The text a tapped notification left on the launching intent, read once.
    static std::string GetNotificationCallback(leap::Engine& engine);
};
