/*
 * Copies the player's motion and flags into one nested object of the trace line, passing floats
 * through traceNumber to keep them short.
 */
#include "content/report/PlayerTrace.h"

#include "content/report/TraceNumber.h"
#include "player/PlayerController.h"

void addPlayerTraceFields(leap::Engine& engine, leap::OrderedJson& line) {
    const PlayerController* player = engine.scene().findObjectOfType<PlayerController>();
    if (!player) return;
    const leap::Vec3 p = player->gameObject().position();
    leap::OrderedJson fields;
    fields["x"] = traceNumber(p.x);
    fields["y"] = traceNumber(p.y);
    fields["vx"] = traceNumber(player->playerVelocity.x);
    fields["vy"] = traceNumber(player->playerVelocity.y);
    // Stored as the enum's number, so reordering the enum changes what older traces mean.
    fields["playerState"] = static_cast<int>(player->playerState);
    fields["isGrounded"] = player->isGrounded;
    fields["isInvincible"] = player->isInvincible;
    fields["isDying"] = player->isDying;
    fields["layer"] = player->gameObject().layer();
    line["player"] = std::move(fields);
}
