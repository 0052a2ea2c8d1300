// PlayerController: power states, damage, invincibility, death, winning, skins and shooting.
#include <array>

#include "core/GameManager.h"
#include "core/GameSoundManager.h"
#include "level/LevelManager.h"
#include "platform/Engine.h"
#include "player/PlayerController.h"
#include "player/Player_Projectile.h"

namespace {

// The animation families of the skins, by GameManager::skinSelected.
constexpr std::array<const char*, 6> kSkinFamilies{"defaultskin", "sleeper",   "pirate",
                                                   "bear",        "gentleman", "ninja"};

const leap::Color kShootEnabled{1.0f, 1.0f, 1.0f, 1.0f};
// A disabled button stays visible, at about 69% opacity.
const leap::Color kShootDisabled{1.0f, 1.0f, 1.0f, 175.0f / 255.0f};

}  // namespace

// Skin 2 in super form gives "player_pirate_super_resting". Indexes such as -1 or 6 give an empty
// string, which SetPlayerSkin takes as nothing to play.
std::string PlayerController::restingStateName(int skin, bool super) {
    if (skin < 0 || skin >= static_cast<int>(kSkinFamilies.size())) return {};
    return std::string("player_") + kSkinFamilies[static_cast<std::size_t>(skin)] +
           (super ? "_super_resting" : "_normal_resting");
}

void PlayerController::setShootButton(bool enabled) {
    if (_shootButton) _shootButton->interactable = enabled;
    if (_shootButtonImg) _shootButtonImg->color = enabled ? kShootEnabled : kShootDisabled;
}

// Any form other than Super, including one still changing, gets the normal resting state, so
// playerState must be set before the call.
void PlayerController::SetPlayerSkin() {
    // Without saved data (a bare test scene) the default skin is worn.
    const int skin = gameManager ? gameManager->skinSelected : 0;
    const std::string state = restingStateName(skin, playerState == PlayerStates::Super);
    if (anim && !state.empty()) anim->play(state);
}

void PlayerController::GotHit() {
    // Callers check invincibility by their own rules; a form change in progress ignores hits.
    if (playerState == PlayerStates::Normal) {
        Starts_Dying();
    } else if (playerState == PlayerStates::Super) {
        Degrade();
        if (gameSoundManager) gameSoundManager->Play("TransitDown");
    }
}

// Starts the change only; DetectTransition finishes it once TransitTimeLeft runs out. Until then
// the state is Normal2Super, so hits are ignored and ShootButtonDown refuses, even though the
// button already looks enabled.
void PlayerController::UpgradeToSuper() {
    if (levelManager) levelManager->GameSecLeftRunning = false;
    isTransitionFrozen = true;
    playerState = PlayerStates::Normal2Super;
    setShootButton(true);
    if (anim) anim->setBool(isTransitingSuper_hash, true);
    TransitTimeLeft = TransitDuration;
    if (levelManager) levelManager->FreezeAllObjectsTransition();
    if (gameManager) gameManager->PlayerToSuper();
}

// Mirrors UpgradeToSuper on the way down and also starts the blinking time after a hit.
void PlayerController::Degrade() {
    if (levelManager) levelManager->GameSecLeftRunning = false;
    isTransitionFrozen = true;
    playerState = PlayerStates::Super2Normal;
    setShootButton(false);
    if (anim) anim->setBool(isTransitingNormal_hash, true);
    TransitTimeLeft = TransitDuration;
    if (levelManager) levelManager->FreezeAllObjectsTransition();
    gameObject().setLayer(kHurtInvincibleLayer);
    if (anim) anim->setBool(isBlinking_hash, true);
    // In play this timer is not counted down while the form change freezes the player, so by
    // default the 2 seconds of protection follow the 1 second of change.
    HurtInvincibleTimeLeft = HurtInvincibleDuration;
    if (gameManager) gameManager->PlayerToNormal();
}

// Ends a form change when its time is up: settles the state, then lifts the player's freeze, the
// level's freeze and the stopped level time. It is called on every in-game frame, so it must do
// nothing in a resting form.
void PlayerController::DetectTransition() {
    if (TransitTimeLeft > 0.0f) TransitTimeLeft -= engine().time().deltaTime;
    if (TransitTimeLeft > 0.0f) return;
    if (playerState == PlayerStates::Normal2Super) {
        playerState = PlayerStates::Super;
        setShootButton(true);
        if (anim) anim->setBool(isTransitingSuper_hash, false);
    } else if (playerState == PlayerStates::Super2Normal) {
        playerState = PlayerStates::Normal;
        setShootButton(false);
        if (anim) anim->setBool(isTransitingNormal_hash, false);
    } else {
        // Leaving here keeps a freeze that FreezeOnTransition set by itself, without a form
        // change.
        return;
    }
    isTransitionFrozen = false;
    ForgetMoveKeysReleasedWhileFrozen();
    if (levelManager) {
        levelManager->UnfreezeAllObjectsTransition();
        levelManager->GameSecLeftRunning = true;
    }
}

void PlayerController::DetectHurtInvincibility() {
    if (!(HurtInvincibleTimeLeft > 0.0f)) return;
    HurtInvincibleTimeLeft -= engine().time().deltaTime;
    if (HurtInvincibleTimeLeft <= 0.0f) {
        if (anim) anim->setBool(isBlinking_hash, false);
        // The layer goes back only if it is still the hurt one, so a layer set in the meantime,
        // such as the dead one, is not overwritten.
        if (gameObject().layer() == kHurtInvincibleLayer) gameObject().setLayer(kPlayerLayer);
    }
}

// Restarts the time rather than adding to it: a second call with 4 seconds left gives 10 by
// default, not 14.
void PlayerController::SetInvincible() {
    isInvincible = true;
    if (anim) anim->setBool(isInvincible_hash, true);
    InvincibleTimeLeft = InvincibleDuration;
}

// Counts the time down and clears the flags and animations on the frame it runs out. The warning
// below comes on once, when less than 1.99 seconds remain; after expiry isInvincible is already
// false, so it cannot come on again.
void PlayerController::DetectInvincibility() {
    if (InvincibleTimeLeft > 0.0f) {
        InvincibleTimeLeft -= engine().time().deltaTime;
        if (InvincibleTimeLeft <= 0.0f) {
            isInvincible = false;
            isInvincibleEnding = false;
            // Enemies already overlapping the player meet it afresh and can hurt it now.
            if (boxCol) {
                boxCol->setEnabled(false);
                boxCol->setEnabled(true);
            }
            if (anim) {
                anim->setBool(isInvincible_hash, false);
                anim->setBool(isInvincibleEnding_hash, false);
            }
        }
    }
    if (InvincibleTimeLeft < kInvincibleWarningTime && isInvincible && !isInvincibleEnding) {
        isInvincibleEnding = true;
        if (anim) anim->setBool(isInvincibleEnding_hash, true);
    }
}

// Begins death: the Dying state makes Update stop the normal movement and run DieJump instead. The
// timer set at the end holds the body still before its leap.
void PlayerController::Starts_Dying() {
    if (gameSoundManager) {
        gameSoundManager->Stop();
        gameSoundManager->Play("playerDies");
    }
    isDying = true;
    if (levelManager) {
        levelManager->GameSecLeftRunning = false;
        levelManager->gameState = GameStates::Dying;
    }
    isInvincible = false;
    isInvincibleEnding = false;
    if (anim) {
        anim->setBool(isInvincible_hash, false);
        anim->setBool(isInvincibleEnding_hash, false);
        anim->setBool(isBlinking_hash, false);
        anim->setBool(isDying_hash, true);
    }
    if (levelManager) levelManager->GameOverStarts();
    // The stomp box and foot trigger are objects of their own, so each needs its layer changed
    // along with the body's.
    gameObject().setLayer(kDeadLayer);
    if (stompBox) stompBox->setLayer(kDeadLayer);
    if (footTrigger) footTrigger->setLayer(kDeadLayer);
    DieFreezeTimeLeft = DieFreezeDuration;
}

// Waits out the freeze, then throws the body up and lets it fall. The leap is set below the
// falling step, so motion starts on the next frame. With 15 up and -40 of gravity the top is
// reached after about 0.375 seconds.
void PlayerController::DieJump() {
    const float dt = engine().time().deltaTime;
    if (isDieFalling) {
        // No rays: the body falls through everything.
        playerVelocity.y += DieGravity * dt;
        myTransform->translate(leap::Vec3{playerVelocity.x * dt, playerVelocity.y * dt, 0.0f});
    }
    if (DieFreezeTimeLeft > 0.0f) {
        DieFreezeTimeLeft -= dt;
        if (DieFreezeTimeLeft <= 0.0f && isDying) {
            playerVelocity = {0.0f, DieJumpVelocity};
            isDieFalling = true;
        }
    }
}

void PlayerController::Won() {
    if (boxColStompBox) boxColStompBox->setEnabled(false);
    if (boxCol) boxCol->setEnabled(false);
    if (anim) anim->setFloat("walkSpeed", 0.0f);
    isInvincible = false;
    isInvincibleEnding = false;
    if (anim) {
        anim->setBool(isInvincible_hash, false);
        anim->setBool(isInvincibleEnding_hash, false);
        anim->setBool("isFading", true);
    }
}

// Holds only the animation; Update goes by the game state and isTransitionFrozen, not by
// isPauseFrozen.
void PlayerController::FreezeOnPause() {
    if (anim) anim->speed = 0.0f;
    isPauseFrozen = true;
}

void PlayerController::UnfreezeAfterPause() {
    if (anim) anim->speed = 1.0f;
    isPauseFrozen = false;
}

// Sets no timer, so in a resting form the freeze lasts until UnfreezeAfterTransition is called.
void PlayerController::FreezeOnTransition() {
    isTransitionFrozen = true;
}

void PlayerController::UnfreezeAfterTransition() {
    isTransitionFrozen = false;
}

// Sends off the first inactive shot of the pool; with the whole pool in flight, no shot appears.
void PlayerController::FireProjectile() {
    if (gameSoundManager) gameSoundManager->Play("playerShoots");
    for (leap::GameObject* shot : projectiles) {
        if (shot->activeInHierarchy()) continue;
        // Placed before it is activated, so the shot does not come up where its last flight ended.
        if (projectileSpawnPos) shot->setPosition(projectileSpawnPos->position());
        shot->setActive(true);
        // The facing is read from the mirrored scale that SetPlayerMovement sets: x is 1 when
        // facing right and -1 when facing left.
        if (auto* fireball = shot->getComponent<Player_Projectile>())
            fireball->SetSpeed(myTransform->localScale().x == 1.0f);
        return;
    }
}
