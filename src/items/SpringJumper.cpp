/*
 * Moves the spring's solid top and the player on it. The top has two depths, the animation's own
 * and the one held after a bounce, and applySquash gives the box the deeper of them. While
 * stillStepped holds, the animation's events lower the player step by step; the bounce then
 * records how deep the feet are, throws the player up and turns Update on until the held top is
 * back at rest.
 */
#include "items/SpringJumper.h"

#include <algorithm>

#include "core/GameSoundManager.h"
#include "platform/Engine.h"
#include "player/PlayerController.h"

void SpringJumper::Awake() {
    anim = gameObject().getComponent<leap::Animator>();
    boxCol = gameObject().getComponent<leap::BoxShape>();
    setUpdating(false);  // only while a held top comes back up
    player = scene().findObjectOfType<PlayerController>();
    playerRb2D = player ? player->gameObject().getComponent<leap::Body>() : nullptr;
    gameSoundManager = scene().findObjectOfType<GameSoundManager>();
    expose("PlayerDrops1", [this] { PlayerDrops1(); });
    expose("PlayerDrops2", [this] { PlayerDrops2(); });
    expose("PlayerDrops3", [this] { PlayerDrops3(); });
    expose("PlayerBounces", [this] { PlayerBounces(); });
}

void SpringJumper::OnEnable() {
    Unfreeze();
}

void SpringJumper::Freeze() {
    isFrozen = true;
    if (anim) anim->speed = 0.0f;
}

void SpringJumper::Unfreeze() {
    isFrozen = false;
    if (anim) anim->speed = 1.0f;
}

void SpringJumper::Update() {
    // Updating stays on while frozen, so a half-risen top keeps its depth and goes on rising after
    // the unfreeze.
    if (isFrozen) return;
    if (!stillStepped || !player) {
        heldSquash = 0.0f;
    } else {
        const float below = feetBelowTop();
        // At 2.5 units a second, a top held 0.375 down is back at rest after 0.15 s if no feet are
        // in its way.
        float next = std::max(0.0f, heldSquash - kRiseSpeed * engine().time().deltaTime);
        if (below > next) {
            if (player->playerVelocity.y <= 0.0f) {
                // Standing on it (or coming down onto it): carried up with the top.
                leap::GameObject& p = player->gameObject();
                const leap::Vec3 at = p.position();
                // Lifts the feet by just the overlap: feet 0.30 down and a top rising to 0.26 move
                // the player up 0.04.
                p.setPosition({at.x, at.y + (below - next), 0.0f});
            } else {
                // Still rising by itself: the top waits under its feet.
                next = std::min(below, heldSquash);
            }
        }
        heldSquash = next;
    }
    applySquash();
    if (heldSquash <= 0.0f) setUpdating(false);
}

void SpringJumper::SquashTo(float squash) {
    animatedSquash = squash;
    applySquash();
}

void SpringJumper::applySquash() {
    if (!boxCol) return;
    const float squash = std::max(animatedSquash, heldSquash);
    const leap::Vec2 size{boxCol->size().x, 1.0f - squash};
    if (boxCol->size() == size) return;
    boxCol->setSize(size);
    // Moving the centre down by half the squash keeps the bottom edge in place: a squash of 0.25
    // gives a height of 0.75 centred at -0.125, so the box reaches from -0.5 to 0.25.
    boxCol->setOffset({0.0f, -squash / 2.0f});
}

float SpringJumper::feetBelowTop() const {
    if (!player || !player->boxCol) return 0.0f;
    const float top = gameObject().position().y + 0.5f;
    return top - player->boxCol->bounds().min().y;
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
    if (stillStepped && player) {
        // Limits the held depth to what the three drops can give, 0.375 by default; feet above the
        // rest top give 0, and then Update is not needed.
        heldSquash = std::clamp(feetBelowTop(), 0.0f, dropdistance1 + dropdistance2 + dropdistance3);
        applySquash();
        if (heldSquash > 0.0f) setUpdating(true);
    }
    if (stillStepped) {
        if (gameSoundManager) gameSoundManager->Play("springUp");
        if (player) player->playerVelocity.y = jumpForce;
    }
    if (anim) anim->setBool(isStepped_hash, false);
}
