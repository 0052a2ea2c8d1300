/*
 * Adds the player's position, velocity and state to a trace line as one nested object. In a scene
 * without a player the line is left as it was, with no "player" key.
 */
#include "content/PlayerTrace.h"

#include <cmath>

#include "player/PlayerController.h"

namespace {

// Widened to double before scaling, so 1.237 is written as 1.24 without a float's stray digits.
double hundredths(float v) {
    return std::round(static_cast<double>(v) * 100.0) / 100.0;
}

}  // namespace

void addPlayerTraceFields(leap::Engine& engine, leap::OrderedJson& line) {
    const PlayerController* player = engine.scene().findObjectOfType<PlayerController>();
    if (!player) return;
    const leap::Vec3 p = player->gameObject().position();
    leap::OrderedJson fields;
    fields["x"] = hundredths(p.x);
    fields["y"] = hundredths(p.y);
    fields["vx"] = hundredths(player->playerVelocity.x);
    fields["vy"] = hundredths(player->playerVelocity.y);
    fields["playerState"] = static_cast<int>(player->playerState);
    fields["isGrounded"] = player->isGrounded;
    fields["isInvincible"] = player->isInvincible;
    fields["isDying"] = player->isDying;
    fields["layer"] = player->gameObject().layer();
    line["player"] = std::move(fields);
}
