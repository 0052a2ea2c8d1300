/*
 * Watches for the player's feet and drives the spring above it: a touch sets the animator's
 * isStepped flag and the spring's stillStepped, and leaving clears the latter. The spring's own
 * bounce clears isStepped.
 */
#include "items/Spring_Foot_Detector.h"

#include "items/SpringJumper.h"
#include "platform/Engine.h"
#include "platform/Physics.h"
#include "player/PlayerController.h"

void Spring_Foot_Detector::Awake() {
    parentAnimator = gameObject().getComponentInParent<leap::Animator>();
    leap::GameObject* up = gameObject().parent();
    parent = up ? up->getComponent<SpringJumper>() : nullptr;
    player = scene().findObjectOfType<PlayerController>();
}

void Spring_Foot_Detector::Update() {
    // Holding the count through freezes and pauses keeps the lock-out in step with play time.
    if (inactiveTime > 0.0f && player && !player->isTransitionFrozen && !player->isPauseFrozen)
        inactiveTime -= engine().time().deltaTime;
}

void Spring_Foot_Detector::OnTriggerEnter2D(leap::Shape& other) {
    const leap::GameObject& o = other.gameObject();
    if (o.compareTag("Player_Foot")) {
        // A touch inside the lock-out is ignored whole: neither flag is set.
        if (inactiveTime > 0.0f) return;
        if (parentAnimator) parentAnimator->setBool(isStepped_hash, true);
        if (parent) parent->stillStepped = true;
        inactiveTime = kLockOut;
    } else if (o.compareTag("Left_Shredder")) {
        // Leaving the view switches off the whole spring, not just this sensor.
        if (leap::GameObject* spring = gameObject().parent()) spring->setActive(false);
    }
}

void Spring_Foot_Detector::OnTriggerExit2D(leap::Shape& other) {
    if (other.gameObject().compareTag("Player_Foot") && parent) parent->stillStepped = false;
}
