/*
 * Declares a coin whose reward is guarded by one flag and whose glitter is a separate object made
 * from a prefab.
 */
#pragma once

#include "core/MovableWorldObject.h"
#include "platform/Animator.h"
#include "platform/Scene.h"

class GameSoundManager;
class LevelManager;

// A floating coin, collected by touch; it leaves its glitter behind.
class CollectableCoin : public MovableWorldObject {
public:
    LevelManager* levelManager = nullptr;
    leap::Animator* anim = nullptr;
    leap::Prefab coin_glitter;
    leap::GameObject* glitter = nullptr;
    // Optional place for the glitter; when null, it appears at the coin's own position.
    leap::GameObject* spawnPos = nullptr;
    int CoinScoreValue = 100;
    GameSoundManager* gameSoundManager = nullptr;
    // True once the player's touch has been rewarded.
    bool _check = false;

    void Awake() override;
    void OnEnable() override;
    void OnTriggerEnter2D(leap::Shape& other) override;
    void Freeze() override;
    void Unfreeze() override;

    void CongCoin();
};
