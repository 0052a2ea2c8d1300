#pragma once

#include "platform/DrawList.h"

namespace leap::sdl {

// The picture between two simulated frames: sprites (matched by id) and the view move
// alpha of the way from the previous frame to the current one. Something that appeared,
// or jumped further than a teleport's distance, is shown where it is now.
class DrawInterpolator {
public:
    static constexpr float kTeleportDistance = 2.0f;  // world units in one step

    static DrawList blend(const DrawList& previous, const DrawList& current, float alpha);
};

}  // namespace leap::sdl
