#pragma once

#include "enemies/LoopingMonster.h"

// A bird shuttling between its markers, turning to face the way it flies at each end.
class Birdy : public LoopingMonster {
protected:
    void ReachedEnd(bool first) override { trans->setLocalScale({first ? -1.0f : 1.0f, 1.0f, 0.0f}); }
};
