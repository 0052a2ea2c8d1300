/*
 * Moves the food through two stages and handles its being eaten. While Appearing, Update lifts it
 * to endPos; on arrival the body becomes dynamic and Appeared starts the slide, in which a side
 * ray reverses moveSpeed at obstacles. Both kinds of contact end in eatenBy, which deactivates the
 * holder. The frozen flag halts both stages.
 */
#include "items/TransformFood.h"

#include <cmath>

#include "core/GameSoundManager.h"
#include "level/LevelManager.h"
#include "platform/Engine.h"
#include "player/PlayerController.h"

namespace {

constexpr float kFoodMass = 0.001f;


}  // namespace

void TransformFood::Awake() {
    boxCol = gameObject().getComponent<leap::BoxShape>();
    levelManager = scene().findObjectOfType<LevelManager>();
    rb2D = gameObject().getComponentInParent<leap::Body>();
    player = scene().findObjectOfType<PlayerController>();
    gameSoundManager = scene().findObjectOfType<GameSoundManager>();
}

void TransformFood::Update() {
    const float dt = engine().time().deltaTime;
    if (Appearing && !frozen) {
        const leap::Vec3 at = gameObject().position();
        // With no endPos the target is the present position, so the rise ends on its first frame.
        const leap::Vec3 target = endPos ? endPos->position() : at;
        const leap::Vec3 d = target - at;
        const float left = std::hypot(d.x, d.y);
        const float step = appearSpeed * dt;
        // At speed 1.5 and a 0.02 s frame the step is 0.03: with 0.12 left it moves a quarter of
        // the way, with 0.02 left it lands on the target. The division is reached only when left
        // is above zero.
        gameObject().setPosition(left > step ? at + d * (step / left) : target);
        if (left <= step) {
            Appearing = false;
            if (boxCol) boxCol->setEnabled(true);
            if (rb2D) {
                rb2D->setType(leap::BodyType::Dynamic);
                rb2D->setMass(kFoodMass);
                rb2D->setVelocity({moveSpeed, 0.0f});
            }
            Appeared = true;
        }
    }
    if (Appeared && !frozen) {
        // Restores the sideways speed each frame but keeps the vertical one, so gravity still
        // makes the food fall off edges.
        if (rb2D) rb2D->setVelocity({moveSpeed, rb2D->velocity().y});
        DetectSideCollide();
    }
}

void TransformFood::DetectSideCollide() {
    // The turn below mirrors the holder, which makes the scale negative, so its absolute value is
    // needed for a width.
    const float width = boxCol ? boxCol->size().x * std::fabs(gameObject().lossyScale().x) : 1.0f;
    const float dir = moveSpeed < 0.0f ? -1.0f : 1.0f;
    // The ray runs from the centre to 0.05 past the leading side: for a width of 1 it is 0.55
    // long.
    const leap::RayHit hit =
        engine().physics().raycast(gameObject().position().xy(), {dir, 0.0f}, 0.5f * width + 0.05f, layermask);
    if (!hit) return;
    // The sign of moveSpeed is the direction of travel, so the next ray looks the other way and
    // does not hit the same wall again.
    moveSpeed = -moveSpeed;
    if (rb2D) rb2D->setVelocity({moveSpeed, 0.0f});
    if (leap::GameObject* holder = gameObject().parent()) {
        leap::Vec3 s = holder->localScale();
        s.x = -s.x;
        holder->setLocalScale(s);
    }
}

// The player's shapes are all triggers, so it meets the food's solid box as a trigger contact;
// a solid contact is taken the same way.
void TransformFood::OnCollisionEnter2D(const leap::Collision& collision) {
    if (collision.other) eatenBy(collision.other->gameObject());
}

void TransformFood::OnTriggerEnter2D(leap::Shape& other) { eatenBy(other.gameObject()); }

void TransformFood::eatenBy(leap::GameObject& other) {
    if (!other.compareTag("Player")) return;
    // Two of the player's shapes may meet the food in one step: it is eaten once.
    leap::GameObject* holder = gameObject().parent();
    // The holder switched off further down is what marks the food as eaten.
    if (holder && !holder->activeSelf()) return;
    if (gameSoundManager) gameSoundManager->Play("TransitUp");
    // Only a player in the normal form grows; in other forms the food is still used up and scored.
    if (player && player->playerState == PlayerController::PlayerStates::Normal) player->UpgradeToSuper();
    if (holder) holder->setActive(false);
    if (levelManager) levelManager->IncreaseScore(ScoreValue, gameObject().position());
}

void TransformFood::Freeze() {
    if (rb2D) {
        // Read before the speed is zeroed, so that Unfreeze can give it back and a falling food
        // goes on falling.
        velocityBeforeFreeze = rb2D->velocity();
        rb2D->setType(leap::BodyType::Kinematic);
        rb2D->setVelocity({0.0f, 0.0f});
    }
    if (boxCol) boxCol->setEnabled(false);
    // Without this flag Update would set the sideways speed again and the body would slide on
    // while frozen.
    frozen = true;
}

void TransformFood::Unfreeze() {
    if (rb2D) {
        rb2D->setVelocity(velocityBeforeFreeze);
        rb2D->setType(leap::BodyType::Dynamic);
    }
    if (boxCol) boxCol->setEnabled(true);
    frozen = false;
}
