/*
 * Starts the player's death when an object tagged Player enters, unless the controller found in
 * Start is already dying.
 */
#include "level/Player_Killer.h"

#include "platform/Scene.h"
#include "player/PlayerController.h"

void Player_Killer::Start() { player = scene().findObjectOfType<PlayerController>(); }

void Player_Killer::OnTriggerEnter2D(leap::Shape& other) {
    if (!other.gameObject().compareTag("Player")) return;
    if (player && !player->isDying) player->Starts_Dying();
}
