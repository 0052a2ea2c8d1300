#pragma once

#include "items/MovingPlatform.h"

// A platform shuttling between its two end points that carries its rider along its whole move,
// sideways as well as up and down. The rider is stopped by walls and ceilings as its own rays
// would stop it, and then the platform slides on under it.
class ShuttlePlatform : public MovingPlatform {
protected:
    void carryRiderBy(leap::Vec2 move) override;
};
