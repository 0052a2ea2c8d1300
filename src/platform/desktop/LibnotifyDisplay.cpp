/*
 * Shows desktop notifications through libnotify and keeps a reference to each one shown, so that
 * clearAll() can close it later. The library is initialised by the first show() that finds a
 * session bus. Any failure marks the display unavailable for good, and later calls return false at
 * once.
 */
#include "platform/desktop/LibnotifyDisplay.h"

#include <libnotify/notify.h>

#include <cstdlib>

namespace leap {

std::unique_ptr<NotificationDisplay> systemNotificationDisplay() { return std::make_unique<LibnotifyDisplay>(); }

LibnotifyDisplay::~LibnotifyDisplay() {
    // Only the references are dropped here; the notifications are not closed, as clearAll() would
    // do.
    for (void* n : m_shown) g_object_unref(G_OBJECT(n));
    if (m_initialised) notify_uninit();
}

bool LibnotifyDisplay::show(int id, const std::string& appName, const std::string& title,
                            const std::string& body) {
    (void)id;
    if (m_unavailable) return false;
    // Without a session bus there is no service to ask, and asking would only wait.
    const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (!bus || !*bus) {
        m_unavailable = true;
        return false;
    }
    if (!m_initialised) {
        if (!notify_init(appName.c_str())) {
            m_unavailable = true;
            return false;
        }
        m_initialised = true;
    }
    NotifyNotification* n = notify_notification_new(title.c_str(), body.c_str(), nullptr);
    notify_notification_set_timeout(n, NOTIFY_EXPIRES_DEFAULT);
    GError* error = nullptr;
    if (!notify_notification_show(n, &error)) {
        if (error) g_error_free(error);
        g_object_unref(G_OBJECT(n));
        m_unavailable = true;
        return false;
    }
    // The reference from notify_notification_new passes to m_shown, to be released by clearAll()
    // or the destructor.
    m_shown.push_back(n);
    return true;
}

void LibnotifyDisplay::clearAll() {
    for (void* n : m_shown) {
        notify_notification_close(NOTIFY_NOTIFICATION(n), nullptr);
        g_object_unref(G_OBJECT(n));
    }
    m_shown.clear();
}

}  // namespace leap
