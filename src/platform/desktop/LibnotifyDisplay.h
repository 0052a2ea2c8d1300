#pragma once

#include <string>
#include <vector>

#include "platform/desktop/DesktopNotifications.h"

namespace leap {

// The freedesktop notification service through libnotify; unavailable without a session bus.
class LibnotifyDisplay : public NotificationDisplay {
public:
    ~LibnotifyDisplay() override;
    bool show(int id, const std::string& appName, const std::string& title, const std::string& body) override;
    void clearAll() override;

private:
    bool m_initialised = false;
    bool m_unavailable = false;
    std::vector<void*> m_shown;
};

}  // namespace leap
