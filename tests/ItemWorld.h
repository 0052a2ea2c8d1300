#pragma once

#include <cmath>
#include <string>

#include "PlayerWorld.h"
#include "items/RewardBox.h"

// The items fixture in play: the world unfrozen as after the ready phase, the player moved
// about by hand and launched upwards as a jump would.
class ItemWorld : public PlayerWorld {
public:
    explicit ItemWorld(const std::function<void(LevelData&)>& tweak = {})
        : PlayerWorld("items_blocks.json", {}, tweak) {
        if (ok()) lm().GameResumes();
    }

    // A jump from the ground at x, played until the player is back on its feet.
    void jumpUnder(float x) {
        place(x, 1.0f);
        pc().playerVelocity.y = pc().jumpSpeed;
        step(60);
    }

    // The same jump, played only until the box at x has taken its knock.
    bool knockUnder(float x) {
        RewardBox* box = itemAt<RewardBox>(x);
        place(x, 1.0f);
        pc().playerVelocity.y = pc().jumpSpeed;
        return box && stepUntil([box] { return box->expired; }, 30);
    }

    // The behaviour of type T on the block (or other item) whose root stands at x.
    template <class T>
    T* itemAt(float x) {
        for (T* t : engine->scene().findObjectsOfType<T>())
            if (std::fabs(t->gameObject().root()->position().x - x) < 0.01f) return t;
        return nullptr;
    }

    // Steps until the condition holds; false when it never did.
    bool stepUntil(const std::function<bool()>& done, int maxFrames) {
        for (int i = 0; i < maxFrames && !done(); ++i) step();
        return done();
    }

    int coins() { return lm().coinsObtainedThisLevel; }
    int score() { return lm().scoreObtainedInLevel; }
};
