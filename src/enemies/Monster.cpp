/*
 * Carries an enemy from a frozen start to its removal. Setup freezes it, and the activation
 * trigger later unfreezes it and lets Update run. A touch by the player then ends in a stomp, a
 * knock-out or a hit on the player. A stomp passes through two timed states, isStomped and then
 * isFading, before the objects are switched off, while a knock-out throws the body up at once and
 * leaves it to gravity. The flags appeared, frozen and isDying decide on each frame whether the
 * enemy walks.
 */
#include "enemies/Monster.h"

#include <cmath>

#include "core/FadeStep.h"
#include "core/GameManager.h"
#include "core/GameSoundManager.h"
#include "level/LevelManager.h"
#include "platform/Engine.h"
#include "player/PlayerController.h"

void Monster::Awake() {
    Initialization();
}

void Monster::Initialization() {
    findCollaborators();
    isDying = false;
    canHarmPlayer = true;
    stompLevel = trans->findChild("StompLevel");
    // Must come before Freeze, which saves the current velocity for Unfreeze to give back.
    if (rb2D) rb2D->setVelocity({MoveSpeed, 0.0f});
    Freeze();
    // Frozen until it appears: its body need not wait half a second to fall asleep.
    if (rb2D) rb2D->sleep();
    refreshUpdating();
}

void Monster::findCollaborators() {
    trans = &gameObject();
    rb2D = trans->getComponentInParent<leap::Body>();
    anim = trans->getComponent<leap::Animator>();
    spriteRend = trans->getComponent<leap::SpriteRenderer>();
    boxCol = trans->getComponent<leap::BoxShape>();
    vectorZero = {0.0f, 0.0f, 0.0f};

    levelManager = scene().findObjectOfType<LevelManager>();
    gameSoundManager = scene().findObjectOfType<GameSoundManager>();
    gameManager = scene().findObjectOfType<GameManager>();
    player = scene().findObjectOfType<PlayerController>();
    playerRb2D = player ? player->gameObject().getComponent<leap::Body>() : nullptr;
}

leap::GameObject& Monster::holder() const {
    if (rb2D) return rb2D->gameObject();
    return gameObject().parent() ? *gameObject().parent() : gameObject();
}

bool Monster::inGame() const {
    return levelManager && levelManager->gameState == GameStates::InGame;
}

bool Monster::WaitOrFade() {
    if (appeared && !isDying && !frozen) return false;
    // Neither the countdown nor the fade advances while frozen, so a freeze holds a dying enemy
    // just as it is.
    if (isStomped && !frozen)
        DetectFadeWait();
    else if (isFading && !frozen)
        Fading();
    return true;
}

void Monster::Update() {
    if (!inGame() || WaitOrFade()) return;
    if (rb2D) {
        const leap::Vec2 v = rb2D->velocity();
        // Only the sideways speed is put right; v.y is passed through so that a fall keeps
        // gathering speed.
        if (v.x != MoveSpeed) rb2D->setVelocity({MoveSpeed, v.y});
    }
    DetectSideCollide();
    if (isSmart) PatrolTurn();
}

void Monster::PatrolTurn() {
    if (!leftmost || !rightmost) return;
    // A marker counts only while the enemy walks towards it.
    const float x = holder().position().x;
    if (x < leftmost->position().x && MoveSpeed < 0.0f)
        Turn();
    else if (x > rightmost->position().x && MoveSpeed > 0.0f)
        Turn();
}

void Monster::DetectSideCollide() {
    if (!castEndPoint || MoveSpeed == 0.0f) return;
    // The enemy's own box is taken out for the length of the cast, so that the ray cannot report
    // it as a wall.
    if (boxCol) boxCol->setEnabled(false);
    // Walls are solid: coins, areas and other enemies' contact boxes are no reason to turn.
    leap::Physics& physics = engine().physics();
    // The setting belongs to the shared physics object, so the old value is kept and put back
    // after the cast.
    const bool triggers = physics.queriesHitTriggers;
    physics.queriesHitTriggers = false;
    const leap::Vec3 from = castEndPoint->position();
    // Reduces the speed to its sign: -1.5 / 1.5 gives -1, a ray to the left. The zero check at the
    // top keeps this from dividing by zero.
    const float direction = MoveSpeed / std::fabs(MoveSpeed);
    isColliding =
        static_cast<bool>(physics.raycast({from.x, from.y}, {direction, 0.0f}, kWallRayLength, layermask));
    physics.queriesHitTriggers = triggers;
    if (boxCol) boxCol->setEnabled(true);
    if (isColliding) Turn();
}

void Monster::Turn() {
    // Speed and mirroring flip together: -1.5 at x scale 1 becomes 1.5 at x scale -1. The body
    // itself gets the new speed in the next Update, which finds it differs from MoveSpeed.
    MoveSpeed = -MoveSpeed;
    leap::GameObject& h = holder();
    const leap::Vec3 s = h.localScale();
    h.setLocalScale({-s.x, s.y, s.z});
}

void Monster::StompedByPlayer(leap::Shape& col) {
    (void)col;
    canHarmPlayer = false;
    if (anim) anim->setBool(isStomped_hash, true);
    if (gameSoundManager) gameSoundManager->Play("enemyFlattened");
    isDying = true;
    isStomped = true;
    // Has to follow isStomped, which updateWaits reads; an enemy stomped before it appeared would
    // otherwise get no Update to count down in.
    refreshUpdating();
    if (rb2D) {
        // Kinematic, so gravity does not pull the flattened enemy away while it waits to fade.
        rb2D->setType(leap::BodyType::Kinematic);
        rb2D->setVelocity({vectorZero.x, vectorZero.y});
    }
    trans->setLayer(kDeadLayer);
    holder().setLayer(kDeadLayer);
    if (player) player->playerVelocity.y = PlayerBounceForce;
    if (levelManager) levelManager->IncreaseScore(KillScoreValue, trans->position());
    WaitSecBeforeFadeLeft = WaitSecBeforeFade;
}

void Monster::GotHit() {
    canHarmPlayer = false;
    if (anim) anim->setBool(isKilled_hash, true);
    // isStomped and isFading stay false here, so no fade follows: the enemy simply falls.
    isDying = true;
    if (rb2D) {
        rb2D->setType(leap::BodyType::Kinematic);
        rb2D->setVelocity({vectorZero.x, vectorZero.y});
    }
    trans->setLayer(kDeadLayer);
    holder().setLayer(kDeadLayer);
    if (levelManager) levelManager->IncreaseScore(KillScoreValue, trans->position());
    ThrowDown();
    if (gameSoundManager) gameSoundManager->Play("enemyKilled");
}

void Monster::ThrowDown() {
    if (!rb2D) return;
    // GotHit has just made the body kinematic; it must be dynamic again for gravity to bring the
    // throw back down.
    rb2D->setType(leap::BodyType::Dynamic);
    rb2D->setVelocity({vectorZero.x, vectorZero.y});
    rb2D->setGravityScale(kThrowGravityScale);
    rb2D->setVelocity({0.0f, kThrowSpeed});
}

void Monster::DetectFadeWait() {
    WaitSecBeforeFadeLeft -= engine().time().deltaTime;
    if (WaitSecBeforeFadeLeft <= 0.0f) {
        FadeLeft = 1.0f;
        // Exactly one of the two flags is handed on, so the next WaitOrFade goes to Fading instead
        // of counting down again.
        isStomped = false;
        isFading = true;
    }
}

void Monster::Fading() {
    if (fadeStep(spriteRend, FadeLeft, FadeRate, color)) {
        Disable();
        isFading = false;
    }
}

void Monster::Disable() {
    gameObject().setActive(false);
    holder().setActive(false);
}

void Monster::Freeze() {
    // A second call would save the zero velocity of the first over the real one, and the enemy
    // would lose its motion.
    if (frozen) return;
    if (rb2D) {
        velocityBeforeFreeze = rb2D->velocity();
        rb2D->setType(leap::BodyType::Kinematic);
        rb2D->setVelocity({vectorZero.x, vectorZero.y});
    }
    // On this layer the player branch of OnTriggerEnter2D returns early, so a frozen enemy neither
    // hurts nor can be stomped.
    trans->setLayer(kDeadLayer);
    if (anim) anim->speed = 0.0f;
    frozen = true;
}

void Monster::Unfreeze() {
    if (!appeared || !inGame()) return;
    if (anim) anim->speed = 1.0f;
    frozen = false;
    // A flattened or fading enemy stays kinematic and in place; a knocked-out one gets its saved
    // velocity back and goes on falling.
    if (!isStomped && !isFading && rb2D) {
        rb2D->setType(leap::BodyType::Dynamic);
        rb2D->setVelocity(velocityBeforeFreeze);
    }
    if (!isDying) trans->setLayer(aliveLayer);
}

void Monster::OnTriggerEnter2D(leap::Shape& other) {
    leap::GameObject& o = other.gameObject();
    if (o.compareTag("Activator")) {
        if (!appeared) {
            appeared = true;
            Unfreeze();
            refreshUpdating();
        }
    } else if (o.compareTag("Player")) {
        // Both of the player's shapes may begin touching in one step; once the first has
        // stomped or knocked out the enemy, it is on the dead layer and meets nothing more.
        if (trans->layer() == kDeadLayer || !player) return;
        const bool above = stompable && stompLevel && o.position().y > stompLevel->position().y;
        if (above) {
            // A blinking player stomps only while moving down; rising or level, the touch is
            // ignored.
            if (player->HurtInvincibleTimeLeft > 0.0f && player->playerVelocity.y >= 0.0f) return;
            StompedByPlayer(other);
        } else if (player->isInvincible) {
            GotHit();
        } else if (player->HurtInvincibleTimeLeft <= 0.0f && canHarmPlayer && !player->isDying) {
            player->GotHit();
        }
    } else if (o.compareTag("Left_Shredder")) {
        holder().setActive(false);
    }
}
