/*
 * Runs a boss from setup to defeat. Initialization shapes it by BossNumber and leaves it frozen
 * and inactive; contact with an Activator wakes it, Update keeps it walking, and stomps lead to
 * GotHit, which takes off health and at the last point stops the boss and tells the level manager.
 * HarmlessTimeLeft, set by each hit it survives, shuts out player contacts in both directions
 * until Update has counted it down.
 */
#include "enemies/boss/Boss.h"

#include "core/GameSoundManager.h"
#include "level/LevelManager.h"
#include "platform/Engine.h"
#include "player/PlayerController.h"

namespace {

struct Kind {
    float hp;
    const char* stompMarker;
    const char* walking;
    const char* hit;
};

// By BossNumber, 1 to 3; the stone boss uses the bear's stomp marker name.
const Kind* kindOf(int bossNumber) {
    static const Kind kinds[] = {
        {8.0f, "BugStompLevel", "boss_bug_walking", "boss_bug_hit"},
        {10.0f, "BearStompLevel", "boss_bear_walking", "boss_bear_hit"},
        {15.0f, "BearStompLevel", "boss_stone_walking", "boss_stone_hit"},
    };
    // Null for a number outside the table; Initialization then leaves the boxes, speed, health and
    // stomp marker as they were.
    if (bossNumber < 1 || bossNumber > 3) return nullptr;
    return &kinds[bossNumber - 1];
}

}  // namespace

const char* Boss::walkingState(int bossNumber) {
    const Kind* k = kindOf(bossNumber);
    return k ? k->walking : "";
}

const char* Boss::hitState(int bossNumber) {
    const Kind* k = kindOf(bossNumber);
    return k ? k->hit : "";
}

void Boss::exposeOperations() {
    // NotRed is called by name from the end of the hit clip, so the string must stay the same as
    // the one used there.
    expose("NotRed", [this] { NotRed(); });
    expose("DyingCompleted", [this] { DyingCompleted(); });
    expose("PlayWinningSound", [this] { PlayWinningSound(); });
}

void Boss::Initialization() {
    exposeOperations();
    findCollaborators();
    parentBoxCol = holder().getComponent<leap::BoxShape>();

    HPPanel = scene().findWithTag("BossHPPanel");
    HPPanelAnim = HPPanel ? HPPanel->getComponent<leap::Animator>() : nullptr;
    // Looked up before the panel is hidden, so the search does not depend on inactive objects
    // being found.
    HPBar = scene().findWithTag("BossHPBar");
    if (HPPanel) HPPanel->setActive(false);
    rt = HPBar ? HPBar->getComponent<leap::UIRect>() : nullptr;

    isDying = false;
    canHarmPlayer = true;

    if (const Kind* kind = kindOf(BossNumber)) {
        struct Box {
            float offsetX, offsetY, sizeX, sizeY, speed, halfSize;
        };
        const Box boxes[] = {
            {bugColOffsetX, bugColOffsetY, bugColSizeX, bugColSizeY, bugMoveSpeed, bugBossHalfSize},
            {bearColOffsetX, bearColOffsetY, bearColSizeX, bearColSizeY, bearMoveSpeed, bearBossHalfSize},
            {stoneColOffsetX, stoneColOffsetY, stoneColSizeX, stoneColSizeY, stoneMoveSpeed,
             stoneBossHalfSize},
        };
        const Box& b = boxes[BossNumber - 1];
        // The holder's shape and the enemy's own get the same box.
        for (leap::BoxShape* shape : {parentBoxCol, boxCol}) {
            if (!shape) continue;
            shape->setOffset({b.offsetX, b.offsetY});
            shape->setSize({b.sizeX, b.sizeY});
        }
        MoveSpeed = b.speed;
        bossHalfSize = b.halfSize;
        maxHP = kind->hp;
        stompLevel = trans->findChild(kind->stompMarker);
    }

    // Set before Freeze, so the body already has its walking speed when it is frozen.
    if (rb2D) rb2D->setVelocity({MoveSpeed, 0.0f});
    Freeze();

    currentHP = maxHP;
    DisplayHealth();

    // It waits, inactive and frozen, for its activator.
    holder().setActive(false);
}

void Boss::Update() {
    if (!inGame() || !appeared || isDying || frozen) return;
    // Counted after the early return above, so a freeze also pauses the harmless window.
    if (HarmlessTimeLeft > 0.0f) HarmlessTimeLeft -= engine().time().deltaTime;
    if (rb2D) {
        const leap::Vec2 v = rb2D->velocity();
        // Corrects the horizontal speed alone and leaves the vertical one to physics.
        if (v.x != MoveSpeed) rb2D->setVelocity({MoveSpeed, v.y});
    }
    // No wall ray: the arena is the view it arrived in.
    if (isSmart) PatrolTurn();
}

void Boss::OnTriggerEnter2D(leap::Shape& other) {
    leap::GameObject& o = other.gameObject();
    if (o.compareTag("Activator")) {
        if (appeared) return;
        appeared = true;
        Unfreeze();
        if (anim && kindOf(BossNumber)) anim->play(walkingState(BossNumber));
        return;
    }
    if (!o.compareTag("Player") || HarmlessTimeLeft > 0.0f) return;
    // Both of the player's shapes may begin touching in one step; the first decides.
    if (isDying || !player) return;
    // A boss that is not stompable, or has no marker, treats a touch from above like one from the
    // side.
    const bool above = stompable && stompLevel && o.position().y > stompLevel->position().y;
    if (above) {
        // A player still blinking from a hurt must be moving down for the stomp to count;
        // otherwise the touch from above harms neither side.
        if (player->HurtInvincibleTimeLeft <= 0.0f || player->playerVelocity.y < 0.0f) {
            player->playerVelocity.y = PlayerBounceForce;
            GotHit();
        }
    } else if (!player->isInvincible && player->HurtInvincibleTimeLeft <= 0.0f && canHarmPlayer &&
               !player->isDying) {
        player->GotHit();
    }
}

void Boss::GotHit() {
    // A boss with 8 points survives seven hits, going from 8 to 1, and the eighth falls through to
    // the defeat below.
    if (currentHP > 1.0f) {
        if (gameSoundManager) gameSoundManager->Play("enemyKilled");
        currentHP -= 1.0f;
        DisplayHealth();
        HarmlessTimeLeft = HarmlessDuration;
        // The red look lasts the harmless window; its clip ends with NotRed.
        if (anim && kindOf(BossNumber)) anim->play(hitState(BossNumber));
        return;
    }
    invoke([this] { PlayWinningSound(); }, kWinningSoundDelay);
    currentHP -= 1.0f;
    DisplayHealth();
    canHarmPlayer = false;
    isDying = true;
    if (anim) anim->setBool(isDying_hash, true);
    if (rb2D) {
        // Kinematic keeps gravity from moving the body, which matters because its shapes are
        // switched off next and nothing would hold it up.
        rb2D->setType(leap::BodyType::Kinematic);
        rb2D->setVelocity({vectorZero.x, vectorZero.y});
    }
    if (boxCol) boxCol->setEnabled(false);
    if (parentBoxCol) parentBoxCol->setEnabled(false);
    if (HPPanelAnim) HPPanelAnim->setBool(isFadeIn_hash, false);
    if (levelManager) levelManager->BossDead();
}

void Boss::DisplayHealth() {
    // The first call comes from Initialization, where the bar may be absent or maxHP unset; the
    // check also prevents a division by zero. At 6 of 8 points the bar is 0.75 of maxHPBarWidth.
    if (!rt || maxHP <= 0.0f) return;
    rt->setWidth(maxHPBarWidth * currentHP / maxHP);
}

void Boss::HPPanelActive() {
    if (HPPanel) HPPanel->setActive(true);
}

void Boss::PlayWinningSound() {
    if (gameSoundManager) gameSoundManager->Play("flagPulled");
}

void Boss::NotRed() {
    // A player still overlapping the boss meets it afresh, now that it can be hit again.
    if (!boxCol) return;
    // OnTriggerEnter2D answers the start of a touch, so the shape goes off and on to make a
    // lasting one start again. The new touch counts if HarmlessTimeLeft has run out by then.
    boxCol->setEnabled(false);
    boxCol->setEnabled(true);
}

void Boss::DyingCompleted() {}
