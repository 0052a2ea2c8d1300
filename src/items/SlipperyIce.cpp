/*
 * Tells the player when its feet step on and off this ice, passing grip on arrival.
 * isPlayerAttached pairs the calls: repeated contacts report one arrival, and leaving or being
 * disabled reports one departure.
 */
#include "items/SlipperyIce.h"

#include "platform/Physics.h"
#include "platform/Scene.h"
#include "player/PlayerController.h"

void SlipperyIce::Awake() {
    player = scene().findObjectOfType<PlayerController>();
}

void SlipperyIce::OnTriggerEnter2D(leap::Shape& other) {
    if (isPlayerAttached || !player || !other.gameObject().compareTag("Player_Foot")) return;
    isPlayerAttached = true;
    player->StepsOnSlipperyGround(grip);
}

void SlipperyIce::OnTriggerExit2D(leap::Shape& other) {
    if (!isPlayerAttached || !other.gameObject().compareTag("Player_Foot")) return;
    isPlayerAttached = false;
    // No null check is needed: isPlayerAttached is set here only after player was found.
    player->StepsOffSlipperyGround();
}

void SlipperyIce::OnDisable() {
    // Switched off under the feet: the player is no longer on this ice.
    if (!isPlayerAttached) return;
    isPlayerAttached = false;
    player->StepsOffSlipperyGround();
}
