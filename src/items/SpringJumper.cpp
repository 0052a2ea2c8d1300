/*
 * Runs the spring's squash from callbacks exposed by name: three drops that lower the player, then
 * a bounce. Each acts on the player only while stillStepped is set, which the foot detector does,
 * so a player who steps off midway is neither lowered nor thrown.
 */
#include "items/SpringJumper.h"

#include "core/GameSoundManager.h"
#include "player/PlayerController.h"

void SpringJumper::Awake() {
    anim = gameObject().getComponent<leap::Animator>();
    player = scene().findObjectOfType<PlayerController>();
    playerRb2D = player ? player->gameObject().getComponent<leap::Body>() : nullptr;
    gameSoundManager = scene().findObjectOfType<GameSoundManager>();
    expose("PlayerDrops1", [this] { PlayerDrops1(); });
    expose("PlayerDrops2", [this] { PlayerDrops2(); });
    expose("PlayerDrops3", [this] { PlayerDrops3(); });
    expose("PlayerBounces", [this] { PlayerBounces(); });
}

void SpringJumper::OnEnable() {
    // Restores the animation speed, which would stay 0 if the spring was switched off while
    // frozen.
    Unfreeze();
}

void SpringJumper::Freeze() {
    if (anim) anim->speed = 0.0f;
}

void SpringJumper::Unfreeze() {
    if (anim) anim->speed = 1.0f;
}

void SpringJumper::dropPlayer(float distance) {
    if (!stillStepped || !player) return;
    leap::GameObject& p = player->gameObject();
    const leap::Vec3 at = p.position();
    // Half on the ground beside a spring set into it, the player stays on that ground.
    const float drop = player->FreeDropDistance(distance, &gameObject());
    p.setPosition({at.x, at.y - drop, 0.0f});
}

void SpringJumper::PlayerDrops1() {
    dropPlayer(dropdistance1);
}

void SpringJumper::PlayerDrops2() {
    dropPlayer(dropdistance2);
    if (gameSoundManager) gameSoundManager->Play("springDown");
}

void SpringJumper::PlayerDrops3() {
    dropPlayer(dropdistance3);
}

void SpringJumper::PlayerBounces() {
    if (stillStepped) {
        if (gameSoundManager) gameSoundManager->Play("springUp");
        // Replaces the vertical speed rather than adding to it, so the bounce does not depend on
        // how fast the player landed.
        if (player) player->playerVelocity.y = jumpForce;
    }
    // Cleared even when the player has left, so that the next step can set it afresh.
    if (anim) anim->setBool(isStepped_hash, false);
}
