#include "services/NotificationControl.h"

#include "platform/Engine.h"
#include "services/MyNotification.h"

void NotificationControl::Start() {
    CallNoti();
    engine().log().info("Check noti = 000");
}

void NotificationControl::CallNoti() {
    leap::Log& log = engine().log();
    log.info("Check noti = 111");
    MyNotification::CancelAllScheduleNotification(engine());
    log.info("Check noti = 222");
    const Message& m = kMessages[static_cast<std::size_t>(engine().idRandom().range(0, int(kMessages.size())))];
    MyNotification::SendPush(engine(), m.title, m.description, 5, true, "special noti");
    log.info("Check noti = 333");
}
