#include "services/MyNotification.h"

#include <climits>

#include "platform/Engine.h"
#include "services/NotificationData.h"

void MyNotification::SendPush(leap::Engine& engine, const std::string& title, const std::string& des,
                              int timeDelay, bool isSpecial, const std::string& callBack) {
    const int id = engine.idRandom().range(0, INT_MAX);
    NotificationData data = NotificationData::GetInstance(engine);
    data.notificationID.push_back(id);
    data.SaveInstance(engine);
    auto& plugin = engine.services().notifications;
    if (!plugin) return;
    leap::NotificationPlugin::Request request;
    request.mainActivity = engine.services().settings.get(kMainActivitySetting, "");
    request.id = id;
    request.title = title;
    request.description = des;
    request.delay = timeDelay;
    request.callback = callBack;
    request.special = isSpecial;
    plugin->schedule(request);
}

void MyNotification::CancelAllScheduleNotification(leap::Engine& engine) {
    NotificationData data = NotificationData::GetInstance(engine);
    if (auto& plugin = engine.services().notifications) {
        const std::string activity =
            engine.services().platform ? engine.services().platform->currentActivity() : std::string();
        for (int id : data.notificationID) plugin->cancelScheduled(activity, id);
    }
    // The list is emptied with or without a plugin, so old ids are not tried again.
    data.notificationID.clear();
    data.SaveInstance(engine);
}

void MyNotification::CancelAllDisplayNotification(leap::Engine& engine) {
    if (auto& plugin = engine.services().notifications) plugin->clearAll();
}

std::string MyNotification::GetNotificationCallback(leap::Engine& engine) {
    auto& platform = engine.services().platform;
    if (!platform) return "";
    std::optional<std::string> text = platform->intentExtra("call_back");
    if (!text) return "";
    // Removing the extra makes a second call return an empty string instead of the same callback.
    platform->removeIntentExtra("call_back");
    return *text;
}
