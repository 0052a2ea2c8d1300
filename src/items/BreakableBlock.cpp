/*
 * Answers a player's knock by turning the player downward and playing a bump or a break, chosen by
 * playerState. The trigger is on this object, while the brick's solid shape is taken from the
 * parent. No separate flag records a broken brick: smashed reads the hidden sprite, and both the
 * contact handler and Unfreeze depend on it.
 */
#include "items/BreakableBlock.h"

#include "core/GameSoundManager.h"
#include "level/LevelManager.h"
#include "player/PlayerController.h"

const char* BreakableBlock::stillState(int look) {
    switch (look) {
        case 0: return "breakable_green_still";
        case 1: return "breakable_desert_still";
        case 2: return "breakable_castle_still";
        case 3: return "breakable_ice_still";
        case 4: return "breakable_underground_still";
        default: return nullptr;
    }
}

void BreakableBlock::Awake() {
    player = scene().findObjectOfType<PlayerController>();
    playerRb2D = player ? player->gameObject().getComponent<leap::Body>() : nullptr;
    parentAnim = gameObject().getComponentInParent<leap::Animator>();
    levelMan = scene().findObjectOfType<LevelManager>();
    boxCol = gameObject().parent() ? gameObject().parent()->getComponent<leap::BoxShape>() : nullptr;
    spriteRend = gameObject().getComponentInParent<leap::SpriteRenderer>();
    gameSoundManager = scene().findObjectOfType<GameSoundManager>();
}

void BreakableBlock::OnEnable() {
    if (parentAnim) parentAnim->speed = 1.0f;
    if (boxCol) boxCol->setEnabled(true);
    // An unknown look gives null, and the animator then keeps the state it has.
    if (const char* still = stillState(world); still && parentAnim) parentAnim->play(still);
}

void BreakableBlock::OnTriggerEnter2D(leap::Shape& other) {
    if (!other.gameObject().compareTag("Player") || !player) return;
    // A smashed brick is only its shards until its break animation removes it.
    if (smashed()) return;
    if (player->CannotKnockBlockTimeLeft > 0.0f) return;
    // The cooldown is kept on the player, so it covers all bricks: a head touching two neighbours
    // at once knocks the first, and the second returns above.
    player->CannotKnockBlockTimeLeft = player->CannotKnockBlockDuration;
    player->playerVelocity.y = -0.1f;

    if (player->playerState == PlayerController::PlayerStates::Super) {
        if (boxCol) boxCol->setEnabled(false);
        // Hiding the sprite is also what marks the brick as smashed, so it must go together with
        // the break.
        if (spriteRend) spriteRend->enabled = false;
        if (parentAnim) parentAnim->setBool(isBreak_hash, true);
        if (gameSoundManager) gameSoundManager->Play("brickSmashed");
        if (levelMan) levelMan->IncreaseScore(ScoreValue);
    } else {
        if (parentAnim) parentAnim->setBool(isJump_hash, true);
        if (gameSoundManager) gameSoundManager->Play("brickBumped");
    }
}

void BreakableBlock::Freeze() {
    if (parentAnim) parentAnim->speed = 0.0f;
    if (boxCol) boxCol->setEnabled(false);
}

void BreakableBlock::Unfreeze() {
    if (parentAnim) parentAnim->speed = 1.0f;
    // A brick smashed before the freeze keeps its shape off; otherwise unfreezing would bring back
    // an invisible solid block.
    if (boxCol && !smashed()) boxCol->setEnabled(true);
}

bool BreakableBlock::smashed() const {
    return spriteRend && !spriteRend->enabled;
}
