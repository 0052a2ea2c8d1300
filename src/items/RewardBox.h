#pragma once

#include <cstdint>
#include <vector>

#include "core/MovableWorldObject.h"
#include "platform/Animator.h"
#include "platform/Physics.h"
#include "platform/Scene.h"

class GameSoundManager;
class LevelManager;
class PlayerController;

// The trigger under a reward box: each knock from below gives a coin, or releases a growth or
// star food once; then the box shows as used up. A hidden box shows itself on its first knock.
class RewardBox : public MovableWorldObject {
public:
    enum class RewardType : std::uint8_t { Coin = 1, TransformFood = 2, Invincible = 3 };

    int appearance = 0;
    PlayerController* player = nullptr;
    leap::Body* playerRb2D = nullptr;
    leap::Animator* parentAnim = nullptr;
    leap::CircleShape* circleCol = nullptr;
    leap::BoxShape* boxCol = nullptr;
    LevelManager* levelMan = nullptr;
    leap::GameObject* spawnPoint = nullptr;
    GameSoundManager* gameSoundManager = nullptr;
    leap::GameObject* grandparent = nullptr;
    bool isHidden = false;
    int knocksLeft = 1;
    float ExpiryDuration = 4.0f;
    float secondsFromExpiry = 0.0f;
    bool expiryRunning = false;
    bool expired = false;
    int flyingCoinsCount = 3;
    leap::Prefab flyingCoin;
    std::vector<leap::GameObject*> flyingCoins;
    leap::Prefab transformFood;
    leap::Prefab invincibleFood;
    RewardType rewardtype = RewardType::Coin;
    int CoinScoreValue = 200;
    int isActive_hash = leap::Animator::stringToHash("isActive");
    int isJump_hash = leap::Animator::stringToHash("isJump");
    int isExhausted_hash = leap::Animator::stringToHash("isExhausted");
    int rewardbox_A_active = leap::Animator::stringToHash("rewardbox_A_active");
    int rewardbox_hidden_green = leap::Animator::stringToHash("rewardbox_hidden_green");
    int rewardbox_hidden_desert = leap::Animator::stringToHash("rewardbox_hidden_desert");
    int rewardbox_hidden_castle = leap::Animator::stringToHash("rewardbox_hidden_castle");
    int rewardbox_hidden_underground = leap::Animator::stringToHash("rewardbox_hidden_underground");
    int rewardbox_hidden_winter = leap::Animator::stringToHash("rewardbox_hidden_winter");

    // The block's solid box, which the player's rays stop at. While the box is hidden it is
    // solid only to a player wholly below it, so a hidden box is met from below alone.
    leap::BoxShape* solidCol = nullptr;

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnTriggerEnter2D(leap::Shape& other) override;
    void Freeze() override;
    void Unfreeze() override;

    void CongCoin();

private:
    void applyAppearance();
    void usedUp();
    void releaseFood(const leap::Prefab& food, bool growth);
    void updateHiddenSolid();
    // Update runs only while it has something to do: counting down to expiry, or a hidden
    // box following the player.
    void refreshUpdating();
};
