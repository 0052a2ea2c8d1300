#pragma once

#include "platform/Physics.h"
#include "player/PlayerController.h"

// What the hazards share about the player on a contact.
namespace hazard {

// Both of the player's shapes may begin touching in one step: a player whose death has
// already started is not hit again.
inline void hurtPlayer(PlayerController& player) {
    if (!player.isDying) player.GotHit();
}

inline bool isTag(const leap::Shape& other, const char* tag) {
    return other.gameObject().compareTag(tag);
}

}  // namespace hazard
