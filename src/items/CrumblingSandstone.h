#pragma once

#include <string_view>
#include <vector>

#include "items/RiddenPlatform.h"

class GameSoundManager;

namespace leap {
class SpriteRenderer;
}

// A block of sandstone to stand on: a moment after the feet arrive it shakes, then gives way
// and lets the player fall through where it stood; after a while it forms again. It meets only
// the player's feet: a walker on it or a head knocked against it from below leaves it whole.
class CrumblingSandstone : public RiddenPlatform {
public:
    enum class State { Solid, Shaking, Crumbled };

    // From the feet's arrival to giving way, seconds.
    float crumbleDelay = 0.5f;
    // From giving way to forming again, seconds; it waits on while anyone stands in its place.
    float reformTime = 3.0f;

    State state = State::Solid;
    // Seconds left in the current state (nothing while solid).
    float timeLeft = 0.0f;
    bool isFrozen = false;

    // The picture of each cell, found on creation.
    std::vector<leap::SpriteRenderer*> cells;
    GameSoundManager* gameSoundManager = nullptr;

    // How the trace names a state.
    static std::string_view stateName(State s);

    void Awake() override;
    void Start() override;
    void Update() override;
    void Freeze() override;
    void Unfreeze() override;

protected:
    void FeetArrived() override;

private:
    void giveWay();
    void form();
    // Someone (the player, a walker) stands where the block would form.
    bool isPlaceTaken() const;
    void showCells(const char* frame, float offsetX, float alpha);
};
