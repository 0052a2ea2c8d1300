#pragma once

#include "platform/SpriteRenderer.h"

// One frame of the fade of an enemy or a trap: a fixed step of opacity per frame, not per
// second. Returns true once less than one step is left, when the faded thing leaves play.
inline bool fadeStep(leap::SpriteRenderer* sprite, float& left, float rate, leap::Color& scratch) {
    left -= rate;
    if (sprite) {
        scratch = sprite->color;
        scratch.a = left;
        sprite->color = scratch;
    }
    return left < rate;
}
