/*
 * On start, cancels the scheduled notifications on record, then schedules a single one with a
 * delay of 5; cancelling first keeps repeated starts from piling up pending notifications.
 */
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
    MyNotification::SendPush(engine(), "This is tittle1", "Day la mo ta cua noti", 5, true, "special noti");
    log.info("Check noti = 333");
}
