/*
 * Slides the food towards endPos while Appearing is set, then enables its shape. A player's touch
 * grants invincibility and score, then deactivates the parent that holds the food. The slide
 * pauses outside InGame and while the player is frozen in a transition.
 */
#include "items/InvincibleFood.h"

#include <cmath>

#include "core/GameSoundManager.h"
#include "level/LevelManager.h"
#include "platform/Engine.h"
#include "player/PlayerController.h"

void InvincibleFood::Awake() {
    // An animator assigned beforehand is kept.
    if (!anim) anim = gameObject().getComponent<leap::Animator>();
    player = scene().findObjectOfType<PlayerController>();
    boxCol = gameObject().getComponent<leap::BoxShape>();
    levelManager = scene().findObjectOfType<LevelManager>();
    gameSoundManager = scene().findObjectOfType<GameSoundManager>();
}

void InvincibleFood::Update() {
    if (!levelManager || levelManager->gameState != GameStates::InGame || !Appearing ||
        (player && player->isTransitionFrozen))
        return;
    const leap::Vec3 at = gameObject().position();
    // Without endPos the target is the current place, so the distance is 0 and the appearance ends
    // in the first frame.
    const leap::Vec3 target = endPos ? endPos->position() : at;
    const leap::Vec3 d = target - at;
    const float left = std::hypot(d.x, d.y);
    const float step = appearSpeed * engine().time().deltaTime;
    if (left > step) {
        // Scaling d by step / left moves exactly one step along the line: for d of (3, 4), left is
        // 5, and a step of 0.5 moves by (0.3, 0.4). The check above keeps left over 0, so the
        // division holds.
        gameObject().setPosition(at + d * (step / left));
        return;
    }
    // The last stretch is no longer than a step, so landing on the target avoids overshooting it.
    gameObject().setPosition(target);
    Appearing = false;
    if (boxCol) boxCol->setEnabled(true);
}

void InvincibleFood::OnTriggerEnter2D(leap::Shape& other) {
    leap::GameObject& o = other.gameObject();
    if (!o.compareTag("Player")) return;
    // Any of the player's shapes counts, its stomp box below the body as much as the body.
    if (auto* pc = o.getComponentInParent<PlayerController>()) {
        player = pc;
        player->SetInvincible();
    }
    if (gameSoundManager) gameSoundManager->Play("TransitUp");
    if (levelManager) levelManager->IncreaseScore(kScore, gameObject().position());
    if (leap::GameObject* holder = gameObject().parent()) holder->setActive(false);
}

void InvincibleFood::Freeze() {
    if (anim) anim->speed = 0.0f;
}

void InvincibleFood::Unfreeze() {
    if (anim) anim->speed = 1.0f;
}
