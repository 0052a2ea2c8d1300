#pragma once

#include <string>
#include <vector>

namespace leap {
class Engine;
}

// The ids of the notifications scheduled and not yet cancelled, kept in the preference store
// under "notification_data" as {"notificationID": [ids]}.
struct NotificationData {
    static constexpr const char* kKey = "notification_data";
    // Where an unreadable stored list is moved, so nothing stored is lost.
    static constexpr const char* kDamagedKey = "notification_data_unreadable";

    std::vector<int> notificationID;

    // Missing or empty: an empty list. Unreadable: a log line, the text moved aside, an empty list.
    static NotificationData GetInstance(leap::Engine& engine);
    void SaveInstance(leap::Engine& engine) const;
    std::string ToJson() const;
};
