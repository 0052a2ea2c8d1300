#pragma once

#include "platform/Behaviour.h"

// Each time its object starts: cancels every notification scheduled before, schedules one.
class NotificationControl : public leap::Behaviour {
public:
    void Start() override;
    void CallNoti();
};
