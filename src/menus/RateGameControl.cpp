/*
 * Plays the pop-up in whenever its object is enabled and out on a star, and exposes DisableObject
 * by name so that an animation event can switch the object off.
 */
#include "menus/RateGameControl.h"

#include "menus/StorePage.h"
#include "platform/Engine.h"

void RateGameControl::Awake() {
    expose("DisableObject", [this] { DisableObject(); });
}

void RateGameControl::OnEnable() {
    if (_anim) _anim->play("RateGame");
}

void RateGameControl::ClickStar(int i) {
    if (_anim) _anim->play("RateGameOff");
    if (i != kTopStar) return;
    // Recorded before the page opens: the prompt stays away even if the page cannot be shown.
    engine().prefs().setInt("CheckRate", 1);
    OpenLink();
}

// Without an animator there is no clip to wait for, so the answer is true.
bool RateGameControl::hasAppeared() const {
    return !_anim || (!_anim->isInState("RateGame") && !_anim->isInState("RateGameOff"));
}

void RateGameControl::OpenLink() {
    storepage::open(engine(), GetPackageName());
}

std::string RateGameControl::GetPackageName() const {
    return storepage::packageName(engine());
}

void RateGameControl::DisableObject() {
    gameObject().setActive(false);
}
