#pragma once

#include <string>

#include "platform/desktop/DesktopNotifications.h"

namespace leap {

// The browser's notifications, once the player has granted them. The first one asks for the
// permission and is shown in the game instead; a refused or unanswered permission, or no
// browser at all (Node), keeps the in-game fallback.
class BrowserNotificationDisplay : public NotificationDisplay {
public:
    bool show(int id, const std::string& appName, const std::string& title, const std::string& body) override;
    void clearAll() override;
    bool mayBlock() const override { return false; }
};

}  // namespace leap
