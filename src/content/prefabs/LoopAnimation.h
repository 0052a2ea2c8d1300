#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/Animator.h"

// A controller of one looping state showing the frames of a sprite in turn.
inline std::shared_ptr<leap::AnimatorController> loopController(const std::string& state,
                                                                std::vector<std::string> frames,
                                                                float frameRate) {
    auto c = std::make_shared<leap::AnimatorController>();
    leap::AnimationClip clip;
    clip.frames = std::move(frames);
    clip.frameRate = frameRate;
    c->addState(state, clip);
    return c;
}
