/*
 * Hands an attached rider both parts of the platform's move, sideways first.
 */
#include "items/ShuttlePlatform.h"

void ShuttlePlatform::carryRiderBy(leap::Vec2 move) {
    carryRiderSideways(move.x);
    carryRider(move.y);
}
