/*
 * Shows notifications through the browser's Notification API, called from inline JavaScript.
 * show() returns true only once a Notification object has been made; each such object goes onto
 * Module.leapNotifications, the list that clearAll() walks to close them and then replaces with an
 * empty one.
 */
#include "platform/web/BrowserNotificationDisplay.h"

#include <emscripten.h>

namespace leap {

std::unique_ptr<NotificationDisplay> systemNotificationDisplay() {
    return std::make_unique<BrowserNotificationDisplay>();
}

bool BrowserNotificationDisplay::show(int id, const std::string& appName, const std::string& title,
                                      const std::string& body) {
    (void)appName;
    return EM_ASM_INT(
               {
                   if (typeof Notification != "function") return 0;
                   if (Notification.permission == "default") {
                       Notification.requestPermission().catch(function(e) {
                           console.warn("leapling: notification permission: " + e);
                       });
                       return 0;
                   }
                   if (Notification.permission != "granted") return 0;
                   try {
                       // The tag carries the id, so a second notification with id 7 replaces the
                       // first one under the tag leapling-7 instead of stacking beside it.
                       var shown = new Notification(UTF8ToString($1), {body : UTF8ToString($2), tag : "leapling-" + $0});
                       (Module.leapNotifications = Module.leapNotifications || []).push(shown);
                       return 1;
                   } catch (e) {
                       console.warn("leapling: notification not shown: " + e);
                       return 0;
                   }
               },
               id, title.c_str(), body.c_str()) != 0;
}

void BrowserNotificationDisplay::clearAll() {
    EM_ASM({
        (Module.leapNotifications || []).forEach(function(n) { n.close(); });
        Module.leapNotifications = [];
    });
}

}  // namespace leap
