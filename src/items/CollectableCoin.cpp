/*
 * Prepares an inactive glitter on waking, then waits for a touch. The player's touch adds a coin
 * and score, shows the glitter and deactivates the coin, whereas the left shredder just
 * deactivates it. Shortly after waking, the coin also adds itself to the level's coin count.
 */
#include "items/CollectableCoin.h"

#include "core/GameSoundManager.h"
#include "level/LevelManager.h"
#include "platform/Physics.h"

void CollectableCoin::Awake() {
    anim = gameObject().getComponent<leap::Animator>();
    levelManager = scene().findObjectOfType<LevelManager>();
    gameSoundManager = scene().findObjectOfType<GameSoundManager>();
    if (coin_glitter) {
        glitter = &scene().instantiate(coin_glitter, gameObject().position());
        glitter->setLocalRotation(gameObject().rotation());
        if (spawnPos) glitter->setPosition(spawnPos->position());
        glitter->setActive(false);
    }
    invoke([this] { CongCoin(); }, 0.1f);
}

void CollectableCoin::OnEnable() {
    if (levelManager && levelManager->gameState == GameStates::InGame && anim) anim->speed = 1.0f;
    // Lets a coin that is enabled again be collected again.
    _check = false;
}

void CollectableCoin::OnTriggerEnter2D(leap::Shape& other) {
    const leap::GameObject& o = other.gameObject();
    if (o.compareTag("Player")) {
        if (_check) return;
        // Set before the rewards, so a second player shape arriving in the same step cannot
        // collect the coin's 100 points twice.
        _check = true;
        if (levelManager) levelManager->IncreaseCoin(1);
        if (glitter) glitter->setActive(true);
        if (levelManager) levelManager->IncreaseScore(CoinScoreValue);
        if (gameSoundManager) gameSoundManager->Play("floatingCoinCollected");
        gameObject().setActive(false);
    } else if (o.compareTag("Left_Shredder")) {
        gameObject().setActive(false);
    }
}

void CollectableCoin::CongCoin() {
    if (levelManager) levelManager->coinsThisLevel += 1;
}

void CollectableCoin::Freeze() {
    if (anim) anim->speed = 0.0f;
}

void CollectableCoin::Unfreeze() {
    if (anim) anim->speed = 1.0f;
}
