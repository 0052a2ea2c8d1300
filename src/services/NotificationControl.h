#pragma once

#include <array>

#include "platform/Behaviour.h"

// Each time its object starts: cancels every notification scheduled before, schedules one.
class NotificationControl : public leap::Behaviour {
public:
    struct Message {
        const char* title;
        const char* description;
    };
    // What a notification says; one is picked at random each time.
    static constexpr std::array<Message, 3> kMessages{{
        {"Your levels are waiting!", "Coins to grab, blocks to knock and stars to earn. Jump back in!"},
        {"Ready for another leap?", "One more run could be the one with three stars. Come and play!"},
        {"The coins miss you", "Your next level is just a tap away. Let's go!"},
    }};

    void Start() override;
    void CallNoti();
};
