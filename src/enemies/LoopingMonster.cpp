/*
 * Shuttles an enemy between two markers by moving its holder, not by physics velocity. Update
 * steps towards targetPosition and, on arrival, swaps the target and calls ReachedEnd so that the
 * derived kind can turn. A stomp sets isDying, which ends the shuttling, and Unfreeze resumes
 * either the flight or the fall.
 */
#include "enemies/LoopingMonster.h"

#include <cmath>

#include "core/GameSoundManager.h"
#include "level/LevelManager.h"
#include "platform/Engine.h"
#include "player/PlayerController.h"

namespace {

// Compares x and y separately, each within kAtMarker, and ignores z.
bool samePlace(leap::Vec3 a, leap::Vec3 b) {
    return std::fabs(a.x - b.x) <= LoopingMonster::kAtMarker &&
           std::fabs(a.y - b.y) <= LoopingMonster::kAtMarker;
}

}  // namespace

void LoopingMonster::Start() {
    targetPosition = Position1;
}

void LoopingMonster::Update() {
    if (!inGame()) return;
    if (appeared && !isDying && !frozen && targetPosition) {
        // The holder carries the body and the enemy object with it, which stands at its origin.
        const leap::Vec3 at = trans->position();
        const leap::Vec3 to = targetPosition->position();
        const leap::Vec3 d{to.x - at.x, to.y - at.y, 0.0f};
        const float left = std::hypot(d.x, d.y);
        const float step = MoveSpeed * engine().time().deltaTime;
        // The last step is cut to the distance left: with 0.03 to go and a step of 0.05 it moves
        // 0.03, so it cannot overshoot. Otherwise d is scaled, 2 units at a step of 0.05 by 0.025.
        // The test for 0 prevents a division by zero.
        holder().translate(left <= step || left == 0.0f ? d : d * (step / left));
        if (rb2D) rb2D->setType(leap::BodyType::Kinematic);
    }
    // Read again after the move, so arrival is noticed in the same frame. ReachedEnd may run on
    // several frames near a marker, so overrides must bear repeated calls.
    const leap::Vec3 at = trans->position();
    if (Position1 && samePlace(at, Position1->position())) {
        targetPosition = Position2;
        ReachedEnd(true);
    } else if (Position2 && samePlace(at, Position2->position())) {
        targetPosition = Position1;
        ReachedEnd(false);
    }
}

void LoopingMonster::Unfreeze() {
    if (!appeared || !inGame()) return;
    if (anim) anim->speed = 1.0f;
    frozen = false;
    if (isDying) {
        // A knocked-out flyer goes on falling.
        if (rb2D) {
            rb2D->setType(leap::BodyType::Dynamic);
            // The saved velocity is put back once the body is dynamic, so the fall continues at
            // its earlier speed.
            rb2D->setVelocity(velocityBeforeFreeze);
        }
    } else {
        if (rb2D) rb2D->setType(leap::BodyType::Kinematic);
        trans->setLayer(aliveLayer);
    }
}

void LoopingMonster::StompedByPlayer(leap::Shape& col) {
    (void)col;
    // Cleared first, along with isDying, so the enemy counts as beaten before the bounce, score
    // and fall follow.
    canHarmPlayer = false;
    if (anim) anim->setBool(isKilled_hash, true);
    isDying = true;
    trans->setLayer(kDeadLayer);
    holder().setLayer(kDeadLayer);
    if (player) player->playerVelocity.y = PlayerBounceForce;
    if (levelManager) levelManager->IncreaseScore(KillScoreValue, trans->position());
    ThrowDown();
    if (gameSoundManager) gameSoundManager->Play("enemyKilled");
}
