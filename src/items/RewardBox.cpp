/*
 * Turns knocks on a box's trigger into coins or food, and ends by marking the box expired.
 * OnEnable derives isHidden from the appearance number; that flag then decides when the solid
 * shape is enabled and whether a knock counts. A coin box may pay several times, within a
 * countdown that its first knock starts, while a food box pays once. Update is switched on and off
 * to match, so changes to the hidden or countdown state must be followed by refreshUpdating.
 */
#include "items/RewardBox.h"

#include "core/GameSoundManager.h"
#include "items/FlyingCoin.h"
#include "items/InvincibleFood.h"
#include "items/TransformFood.h"
#include "level/LevelManager.h"
#include "platform/Engine.h"
#include "player/PlayerController.h"

namespace {

// A hidden box turns solid once the player's head is no higher than this above its bottom.
constexpr float kBelowTolerance = 0.02f;

}  // namespace

void RewardBox::Awake() {
    parentAnim = gameObject().getComponentInParent<leap::Animator>();
    player = scene().findObjectOfType<PlayerController>();
    boxCol = gameObject().getComponent<leap::BoxShape>();
    gameSoundManager = scene().findObjectOfType<GameSoundManager>();
    grandparent = gameObject().parent() ? gameObject().parent()->parent() : nullptr;
    levelMan = scene().findObjectOfType<LevelManager>();
    if (!solidCol && grandparent) solidCol = grandparent->getComponent<leap::BoxShape>();

    // The coins are made once, inactive, and reused: a knock takes one that is not showing.
    if (flyingCoin) {
        const leap::Vec3 at = spawnPoint ? spawnPoint->position() : gameObject().position();
        for (int i = 0; i < flyingCoinsCount; ++i) {
            leap::GameObject& coin = scene().instantiate(flyingCoin, at);
            coin.setActive(false);
            flyingCoins.push_back(&coin);
        }
    }

    // CongCoin adds knocksLeft as it stands 0.1 s from now, so it has to run before a knock lowers
    // that count.
    if (rewardtype == RewardType::Coin) invoke([this] { CongCoin(); }, 0.1f);
}

void RewardBox::OnEnable() {
    if (boxCol) boxCol->setEnabled(true);
    if (parentAnim) parentAnim->speed = 1.0f;
    // Sets isHidden, which the solid shape and the updating choice below both read, so it comes
    // before them.
    applyAppearance();
    if (parentAnim) parentAnim->speed = 1.0f;
    updateHiddenSolid();
    refreshUpdating();
}

void RewardBox::applyAppearance() {
    int hiddenState = 0;
    switch (appearance) {
        case 0:
        case 1:
            if (parentAnim) parentAnim->play(rewardbox_A_active);
            isHidden = false;
            return;
        case 10: hiddenState = rewardbox_hidden_green; break;
        case 11: hiddenState = rewardbox_hidden_desert; break;
        case 12: hiddenState = rewardbox_hidden_castle; break;
        case 13: hiddenState = rewardbox_hidden_underground; break;
        case 14: hiddenState = rewardbox_hidden_winter; break;
        // An unlisted number leaves both the animation and isHidden as they were.
        default: return;
    }
    if (parentAnim) {
        parentAnim->play(hiddenState);
        parentAnim->setBool(isActive_hash, false);
    }
    isHidden = true;
}

void RewardBox::Update() {
    // The countdown stands still outside InGame and during the player's transition freeze, so that
    // time is not taken from the player.
    if (expiryRunning && secondsFromExpiry > 0.0f && levelMan && levelMan->gameState == GameStates::InGame &&
        !(player && player->isTransitionFrozen))
        secondsFromExpiry -= engine().time().deltaTime;
    updateHiddenSolid();
    refreshUpdating();
}

// A stopped Update cannot restart itself, so this is called wherever a countdown starts or
// isHidden changes.
void RewardBox::refreshUpdating() {
    const bool countingDown = expiryRunning && secondsFromExpiry > 0.0f;
    // The player's shape may come after this box wakes: a hidden box follows it from the start.
    const bool followsPlayer = solidCol && isHidden;
    setUpdating(countingDown || followsPlayer);
}

void RewardBox::updateHiddenSolid() {
    if (!solidCol) return;
    // A visible box is solid from every side, and so is a hidden one while there is no player
    // shape to compare with.
    if (!isHidden || !player || !player->boxCol) {
        if (!solidCol->enabled()) solidCol->setEnabled(true);
        return;
    }
    // With the box's bottom at y 3.00, a head at 3.01 keeps it solid, while one at 3.10 is above
    // the 3.02 limit and turns it off.
    const bool below = player->boxCol->bounds().max().y <= solidCol->bounds().min().y + kBelowTolerance;
    if (solidCol->enabled() != below) solidCol->setEnabled(below);
}

void RewardBox::OnTriggerEnter2D(leap::Shape& other) {
    const leap::GameObject& o = other.gameObject();
    if (o.compareTag("Left_Shredder")) {
        if (grandparent) grandparent->setActive(false);
        return;
    }
    if (!o.compareTag("Player") || !player) return;
    if (player->CannotKnockBlockTimeLeft > 0.0f || expired) return;
    // A player passing down through a hidden box (not solid to it) does not knock it.
    if (isHidden && solidCol && !solidCol->enabled()) return;
    // Set before the reward is chosen, so one jump touching several boxes knocks only the first
    // until this time runs out.
    player->CannotKnockBlockTimeLeft = player->CannotKnockBlockDuration;

    if (isHidden) {
        // From here the box is an ordinary one: the calls below make it solid for good and let
        // Update stop until a countdown needs it.
        isHidden = false;
        if (parentAnim) parentAnim->setBool(isActive_hash, true);
        updateHiddenSolid();
        refreshUpdating();
    }

    switch (rewardtype) {
        case RewardType::Coin: {
            if (knocksLeft <= 0) return;
            // Only the first knock starts the clock; later ones do not extend it.
            if (!expiryRunning) {
                expiryRunning = true;
                secondsFromExpiry = ExpiryDuration;
                refreshUpdating();
            }
            // Shows the first idle coin. If all are still showing, no picture appears, but the
            // score and the coin are given all the same.
            for (leap::GameObject* coin : flyingCoins) {
                if (coin->activeSelf()) continue;
                if (spawnPoint) coin->setPosition(spawnPoint->position());
                coin->setActive(true);
                if (auto* fc = coin->getComponent<FlyingCoin>()) fc->SetDestroyTimeLeft();
                break;
            }
            if (parentAnim) parentAnim->setBool(isJump_hash, true);
            if (levelMan) {
                levelMan->IncreaseScore(CoinScoreValue, gameObject().position());
                levelMan->IncreaseCoin(1);
            }
            if (gameSoundManager) gameSoundManager->Play("coinEarned");
            knocksLeft -= 1;
            // Expiry is acted on only at a knock. With 5 knocks and 4 s, a third knock after 4.2 s
            // still pays its coin, then closes the box with 2 knocks unused. A box with one knock
            // closes at once.
            if (knocksLeft > 0 && secondsFromExpiry > 0.0f) return;
            usedUp();
            return;
        }
        case RewardType::TransformFood:
            releaseFood(transformFood, true);
            usedUp();
            return;
        case RewardType::Invincible:
            releaseFood(invincibleFood, false);
            usedUp();
            return;
    }
}

// The bump and the sound happen even with no food set. The food component may sit below the
// spawned root, so the children are searched too, and Appearing is set on it to begin its rise.
void RewardBox::releaseFood(const leap::Prefab& food, bool growth) {
    if (parentAnim) parentAnim->setBool(isJump_hash, true);
    if (gameSoundManager) gameSoundManager->Play("collectableAppears");
    if (!food) return;
    const leap::Vec3 at = spawnPoint ? spawnPoint->position() : gameObject().position();
    leap::GameObject& made = scene().instantiate(food, at);
    if (growth) {
        if (auto* f = made.getComponentInChildren<TransformFood>()) f->Appearing = true;
    } else if (auto* f = made.getComponentInChildren<InvincibleFood>()) {
        f->Appearing = true;
    }
}

// Once expired is set, OnTriggerEnter2D turns away every later knock.
void RewardBox::usedUp() {
    if (parentAnim) parentAnim->setBool(isExhausted_hash, true);
    expired = true;
}

void RewardBox::CongCoin() {
    if (levelMan) levelMan->coinsThisLevel += knocksLeft;
}

// With the trigger off, no knock can land during a freeze. The countdown is not touched here:
// Update holds it by its own conditions.
void RewardBox::Freeze() {
    if (parentAnim) parentAnim->speed = 0.0f;
    if (boxCol) boxCol->setEnabled(false);
}

void RewardBox::Unfreeze() {
    if (parentAnim) parentAnim->speed = 1.0f;
    if (boxCol) boxCol->setEnabled(true);
}
