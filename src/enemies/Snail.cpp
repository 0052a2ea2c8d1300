/*
 * Runs the snail as a state machine held in snailState. A stomp takes it from walking to shelled,
 * one timer from shelled to backing and a second from backing to walking, while a knock-out ends
 * in dying. Update drives the timers and the speed; OnTriggerEnter2D starts the stomps and
 * knock-outs. MoveSpeed is only a magnitude here and Leftward gives the direction, unlike in the
 * base class, where the sign of the speed does both.
 */
#include "enemies/Snail.h"

#include "core/GameSoundManager.h"
#include "level/LevelManager.h"
#include "platform/Engine.h"
#include "player/PlayerController.h"

using SS = Snail::SnailStates;

void Snail::Awake() {
    Initialization();
    if (isPurple && anim) anim->setBool("isPurple", true);
    // Initialization stored a velocity of +1 for Unfreeze to restore; the first walking frame
    // finds it is not -1 and corrects it.
    Leftward = true;
}

void Snail::OnEnable() {
    _dir = {1.0f, 0.0f};
    if (isPurple && anim) anim->setBool("isPurple", true);
}

void Snail::setWalkingVelocity(float vy) {
    // The wall ray's direction is set along with the body's speed, so the ray points the way the
    // snail walks.
    _dir = {Leftward ? -1.0f : 1.0f, 0.0f};
    if (rb2D) rb2D->setVelocity({Leftward ? -MoveSpeed : MoveSpeed, vy});
}

void Snail::Update() {
    // Being frozen also stops the shell, backing and grace timers below.
    if (!inGame() || frozen || !rb2D) return;
    // Already in view at the first resume, it was woken without the activation trigger's help.
    if (appeared && snailState == static_cast<SS>(0)) snailState = SS::walking;
    const float dt = engine().time().deltaTime;
    leap::Vec2 v = rb2D->velocity();
    // Upward speed is cancelled so that a walking snail cannot be bumped off the ground; falling
    // is left alone. The dying state is not listed, or the knock-out throw would be cancelled too.
    if ((snailState == SS::walking || snailState == SS::swapping) && v.y > 0.0f) {
        v.y = 0.0f;
        rb2D->setVelocity(v);
    }
    if (invincibleTimeLeft >= 0.0f) invincibleTimeLeft -= dt;

    switch (snailState) {
        case SS::walking:
            if (!appeared) break;
            // A turn flips only Leftward and the scale. The mismatch shows up here on the next
            // frame, and only then do the body's speed and _dir follow.
            if (v.x != (Leftward ? -MoveSpeed : MoveSpeed)) setWalkingVelocity(v.y);
            DetectSideCollide();
            if (isSmart && leftmost && rightmost) {
                const float x = holder().position().x;
                const float sy = trans->localScale().y;
                if (x < leftmost->position().x && Leftward) {
                    Leftward = false;
                    // The holder's x scale is -1 when facing right and 1 when facing left.
                    holder().setLocalScale({-1.0f, sy, 1.0f});
                } else if (x > rightmost->position().x && !Leftward) {
                    Leftward = true;
                    holder().setLocalScale({1.0f, sy, 1.0f});
                }
            }
            break;
        case SS::shelled:
            if (v.x != 0.0f) rb2D->setVelocity({0.0f, v.y});
            ShellTimeLeft -= dt;
            if (ShellTimeLeft <= 0.0f) {
                snailState = SS::backing;
                if (anim) anim->setBool("isBacking", true);
                // With the default durations the snail stands for 4 seconds and backs out for 1.5,
                // so it walks again 5.5 seconds after the stomp.
                BackingTimeLeft = BackingDuration;
            }
            break;
        case SS::backing:
            if (v.x != 0.0f) rb2D->setVelocity({0.0f, v.y});
            BackingTimeLeft -= dt;
            if (BackingTimeLeft <= 0.0f) {
                snailState = SS::walking;
                if (anim) {
                    anim->setBool("isBacking", false);
                    anim->setBool("isShelled", false);
                }
                setWalkingVelocity(0.0f);
            }
            break;
        default:
            break;
    }
}

void Snail::DetectSideCollide() {
    // Off during the cast so that the ray cannot meet the snail's own box, and on again before
    // returning.
    if (boxCol) boxCol->setEnabled(false);
    if (snailState == SS::walking && castEndPoint) {
        leap::Physics& physics = engine().physics();
        const bool triggers = physics.queriesHitTriggers;
        physics.queriesHitTriggers = false;
        isColliding = static_cast<bool>(
            physics.raycast(castEndPoint->position().xy(), _dir, kWallRayLength, layermask));
        physics.queriesHitTriggers = triggers;
    }
    if (isColliding) {
        const bool wasLeft = Leftward;
        Leftward = !Leftward;
        holder().setLocalScale({wasLeft ? -1.0f : 1.0f, trans->localScale().y, 1.0f});
    }
    if (boxCol) boxCol->setEnabled(true);
}

void Snail::OnTriggerEnter2D(leap::Shape& other) {
    leap::GameObject& o = other.gameObject();
    if (o.compareTag("Activator")) {
        if (!appeared) {
            appeared = true;
            Unfreeze();
            snailState = SS::walking;
            refreshUpdating();
        }
    } else if (o.compareTag("Left_Shredder")) {
        holder().setActive(false);
    } else if (o.compareTag("Sweeping_Shredder") && snailState == SS::swapping) {
        holder().setActive(false);
    }
    if (!o.compareTag("Player") || !player) return;

    const bool above = stompLevel && o.position().y > stompLevel->position().y;
    // For 0.3 seconds after a stomp a touch does nothing, so the contact that shelled the snail
    // cannot also knock it out.
    const bool graceOver = invincibleTimeLeft <= 0.0f;
    // Backing needs no grace check: at the default durations the shell time has long outlasted it.
    // A touch from any side knocks the snail out, but only one from above bounces the player.
    if (snailState == SS::backing || (snailState == SS::shelled && graceOver)) {
        if (anim) anim->setBool("isBacking", false);
        GotHit();
        if (above) player->playerVelocity.y = PlayerBounceForce;
    } else if ((snailState == SS::walking || snailState == SS::swapping) && graceOver) {
        if (above) {
            // A blinking player must be moving down for the stomp to count.
            if (player->HurtInvincibleTimeLeft <= 0.0f || player->playerVelocity.y < 0.0f)
                PlayerStompsWalkorswap(other);
        } else if (player->HurtInvincibleTimeLeft > 0.0f) {
            // Blinking after a hit: left alone.
        } else if (player->isInvincible) {
            GotHit();
        } else if (canHarmPlayer && !player->isDying) {
            player->GotHit();
        }
    }
}

void Snail::PlayerStompsWalkorswap(leap::Shape& col) {
    (void)col;
    if (rb2D) {
        // The huge mass keeps other bodies from pushing the standing shell about.
        rb2D->setMass(kShellMass);
        rb2D->setVelocity({0.0f, 0.0f});
    }
    if (anim) anim->setBool("isShelled", true);
    snailState = SS::shelled;
    if (gameSoundManager) gameSoundManager->Play("enemyKilled");
    if (levelManager) levelManager->IncreaseScore(ScoreValueStomp, trans->position());
    ShellTimeLeft = ShellDuration;
    if (player) player->playerVelocity.y = PlayerBounceForce;
    // Only the first stomp scores: 100 points, then 0 each time the same snail is stomped again.
    ScoreValueStomp = 0;
    invincibleTimeLeft = invincibleDuration;
}

void Snail::GotHit() {
    // Turns away a snail still in state 0 and one already dying, so a second hit cannot score or
    // throw it again.
    if (snailState != SS::walking && snailState != SS::shelled && snailState != SS::swapping &&
        snailState != SS::backing)
        return;
    canHarmPlayer = false;
    if (levelManager) levelManager->IncreaseScore(ScoreValueShot, trans->position());
    if (rb2D) {
        rb2D->setType(leap::BodyType::Kinematic);
        rb2D->setVelocity({0.0f, 0.0f});
    }
    trans->setLayer(kDeadLayer);
    holder().setLayer(kDeadLayer);
    if (anim) anim->setBool("isDying", true);
    if (gameSoundManager) gameSoundManager->Play("enemyKilled");
    // In this state Update's switch falls to its default case and leaves the speed alone, so the
    // throw and gravity carry the body.
    snailState = SS::dying;
    isDying = true;
    ThrowDown();
}
