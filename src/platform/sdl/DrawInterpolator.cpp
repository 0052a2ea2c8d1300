/*
 * Starts from a copy of the current draw list and moves its view and matching sprites back towards
 * their previous positions; everything else stays as in the current list.
 */
#include "platform/sdl/DrawInterpolator.h"

#include <unordered_map>

namespace leap::sdl {

namespace {

bool near(Vec2 a, Vec2 b) {
    return (a - b).length() <= DrawInterpolator::kTeleportDistance;
}

Vec2 lerp(Vec2 a, Vec2 b, float t) {
    return a + (b - a) * t;
}

}  // namespace

DrawList DrawInterpolator::blend(const DrawList& previous, const DrawList& current, float alpha) {
    DrawList out = current;
    if (alpha >= 1.0f) return out;
    if (previous.hasView && current.hasView && near(previous.view.position, current.view.position))
        out.view.position = lerp(previous.view.position, current.view.position, alpha);

    std::unordered_map<std::uint64_t, const DrawList::Sprite*> before;
    before.reserve(previous.sprites.size());
    // If an id occurs twice, emplace keeps the first sprite.
    for (const auto& s : previous.sprites) before.emplace(s.id, &s);
    for (auto& s : out.sprites) {
        auto it = before.find(s.id);
        if (it == before.end()) continue;
        const DrawList::Sprite& p = *it->second;
        // With alpha 0.25, a move from 1 to 2 is drawn at 1.25; a move from 1 to 5 exceeds the
        // limit of 2 and stays at 5.
        if (near(p.position, s.position)) s.position = lerp(p.position, s.position, alpha);
    }
    return out;
}

}  // namespace leap::sdl
