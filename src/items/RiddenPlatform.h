#pragma once

#include "core/MovableWorldObject.h"
#include "platform/Physics.h"

class PlayerController;

// What every platform shares: it knows when the player's feet are on it, by the trigger
// contacts of the player's foot sensor.
class RiddenPlatform : public MovableWorldObject {
public:
    bool isPlayerAttached = false;
    PlayerController* player = nullptr;

    void Awake() override;
    void OnTriggerEnter2D(leap::Shape& other) override;
    void OnTriggerExit2D(leap::Shape& other) override;

protected:
    // The feet have just arrived.
    virtual void FeetArrived() {}
    // Moves an attached rider by the platform's vertical move of the frame, stopped by the level
    // as its own rays would stop it: never into a ceiling, nor down into ground that the platform
    // itself passes through (the platform's own layer is not in the way).
    void carryRider(float dy);
    // Moves an attached rider sideways by `dx`, stopped by walls as its own rays would stop it.
    void carryRiderSideways(float dx);

private:
    // How far the rider may go by `d` along one axis before the level stops it, as its own
    // rays (`rayCount` of them, from the side it moves towards) would find against `mask`.
    float freeRiderMove(bool vertical, float d, leap::LayerMask mask, int rayCount) const;
};
