#pragma once

#include "enemies/LoopingMonster.h"

// A round bird with a bomb-like body that shuttles like a Birdy; it drops nothing.
class BombBird : public LoopingMonster {
public:
    // Kept for level data; the bird drops nothing in play.
    float nextStoneSpawnTime = 0.0f;
    float nextStoneSpwanLeft = 0.0f;
    bool haveStone = false;

protected:
    void ReachedEnd(bool first) override { trans->setLocalScale({first ? -1.0f : 1.0f, 1.0f, 1.0f}); }
};
