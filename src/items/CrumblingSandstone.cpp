/*
 * Runs a cycle of three states on one countdown, timeLeft. The foot contact reaches FeetArrived
 * through RiddenPlatform, which starts the shake and turns Update on. Update counts down, calls
 * giveWay at zero, then waits out reformTime and calls form once isPlaceTaken finds the place
 * free; form turns Update off again.
 */
#include "items/CrumblingSandstone.h"

#include "core/GameSoundManager.h"
#include "enemies/Monster.h"
#include "platform/Engine.h"
#include "platform/Physics.h"
#include "platform/Scene.h"
#include "platform/SpriteRenderer.h"
#include "player/PlayerController.h"

namespace {

// The shake: a pixel either way, switching every two frames of the delay.
constexpr float kShakePixel = 1.0f / 16.0f;
// The rubble shows for this long after the block gives way; then only a faint trace of its place.
constexpr float kRubbleTime = 0.25f;
constexpr float kTraceAlpha = 0.35f;
// Who keeps a crumbled block from forming: nobody is shut inside it.
constexpr float kPlaceMargin = 0.05f;

}  // namespace

std::string_view CrumblingSandstone::stateName(State s) {
    switch (s) {
        case State::Solid:
            return "solid";
        case State::Shaking:
            return "shaking";
        case State::Crumbled:
            return "crumbled";
    }
    return "solid";
}

void CrumblingSandstone::Awake() {
    RiddenPlatform::Awake();
    gameSoundManager = scene().findObjectOfType<GameSoundManager>();
    cells.clear();
    for (leap::GameObject* child : gameObject().children())
        if (auto* r = child->getComponent<leap::SpriteRenderer>()) cells.push_back(r);
}

void CrumblingSandstone::Start() {
    // Solid, it waits for the feet without a frame's work.
    if (state == State::Solid) setUpdating(false);
}

void CrumblingSandstone::FeetArrived() {
    // Feet landing again during the shake do not restart the delay.
    if (state != State::Solid) return;
    state = State::Shaking;
    timeLeft = crumbleDelay;
    setUpdating(true);
}

void CrumblingSandstone::Update() {
    // While frozen, timeLeft keeps its value, so the shake or the wait goes on from there after
    // Unfreeze.
    if (state == State::Solid || isFrozen) return;
    timeLeft -= engine().time().deltaTime;
    if (state == State::Shaking) {
        if (timeLeft <= 0.0f) {
            giveWay();
            return;
        }
        // The cells change side each time two frames' worth of time has passed: at 60 frames a
        // second with 0.25 s left, 0.25 / (2/60) is 7.5, cut to 7, which is odd, so they sit a
        // pixel to the left.
        const int beat = static_cast<int>(timeLeft / (2.0f * engine().time().deltaTime));
        showCells("whole", beat % 2 == 0 ? kShakePixel : -kShakePixel, 1.0f);
        return;
    }
    if (timeLeft <= 0.0f) {
        // Held at zero, so while the place is taken the check simply runs again on the next
        // unfrozen frame.
        timeLeft = 0.0f;
        if (!isPlaceTaken()) form();
        return;
    }
    // With the default 3 s, the rubble stays until less than 2.75 s are left.
    if (timeLeft < reformTime - kRubbleTime) showCells("trace", 0.0f, kTraceAlpha);
}

void CrumblingSandstone::giveWay() {
    state = State::Crumbled;
    timeLeft = reformTime;
    // Without its box the rider's rays find nothing here, and the feet's contact ends.
    if (auto* box = gameObject().getComponent<leap::BoxShape>()) box->setEnabled(false);
    isPlayerAttached = false;
    showCells("rubble", 0.0f, 1.0f);
    if (gameSoundManager) gameSoundManager->Play("brickSmashed");
}

void CrumblingSandstone::form() {
    state = State::Solid;
    timeLeft = 0.0f;
    if (auto* box = gameObject().getComponent<leap::BoxShape>()) box->setEnabled(true);
    showCells("whole", 0.0f, 1.0f);
    setUpdating(false);
}

bool CrumblingSandstone::isPlaceTaken() const {
    const auto* box = gameObject().getComponent<leap::BoxShape>();
    if (!box) return false;
    leap::Bounds place = box->bounds();
    place.expand(2.0f * kPlaceMargin);
    const auto overlaps = [&place](const leap::Bounds& b) {
        return b.min().x < place.max().x && b.max().x > place.min().x && b.min().y < place.max().y &&
               b.max().y > place.min().y;
    };
    if (player && player->boxCol && overlaps(player->boxCol->bounds())) return true;
    bool taken = false;
    scene().forEachOfType<Monster>([&](Monster& m) {
        // Once one walker is found the rest are skipped, since a later one's test would overwrite
        // taken with false.
        if (taken || !m.gameObject().activeInHierarchy()) return;
        // A monster with a parent is measured by the parent's box; where the holder has no box, it
        // does not keep the block from forming.
        const leap::GameObject* holder = m.gameObject().parent() ? m.gameObject().parent() : &m.gameObject();
        if (const auto* body = holder->getComponent<leap::BoxShape>()) taken = overlaps(body->bounds());
    });
    return taken;
}

void CrumblingSandstone::showCells(const char* frame, float offsetX, float alpha) {
    const float width = static_cast<float>(cells.size());
    for (std::size_t i = 0; i < cells.size(); ++i) {
        leap::SpriteRenderer* r = cells[i];
        r->sprite = std::string("block_sandstone:") + frame;
        r->color.a = alpha;
        // Cells lie one unit apart, centred on the block: three sit at -1, 0 and 1, two at -0.5
        // and 0.5, each shifted by offsetX.
        r->gameObject().setLocalPosition(
            {-width / 2.0f + 0.5f + static_cast<float>(i) + offsetX, 0.0f, 0.0f});
    }
}

void CrumblingSandstone::Freeze() {
    isFrozen = true;
}

void CrumblingSandstone::Unfreeze() {
    isFrozen = false;
}
