#include "enemies/Octopus.h"

#include "platform/Engine.h"

void Octopus::Start() {
    HeadingTop = false;
}

void Octopus::Update() {
    // Stomped, it is flattened and then fades like a walker rather than hanging in the water.
    if (!inGame() || WaitOrFade() || !rb2D) return;
    rb2D->setType(leap::BodyType::Kinematic);
    rb2D->setVelocity({MoveSpeed, HeadingTop ? kRiseSpeed : kSinkSpeed});
    // The drift follows the phase a frame late: the first frame moves at the tunable speed.
    MoveSpeed = HeadingTop ? kRiseDrift : kSinkDrift;
    const float y = trans->position().y;
    if (highestPosition && y >= highestPosition->position().y) {
        HeadingTop = false;
        if (anim) anim->setBool("isUp", false);
    } else if (lowestPosition && y <= lowestPosition->position().y) {
        highestPosition = engine().random().range(0, 2) == 0 ? highestpositionA : highestpositionB;
        HeadingTop = true;
        if (anim) anim->setBool("isUp", true);
    }
}

void Octopus::Unfreeze() {
    if (!appeared || !inGame()) return;
    if (anim) anim->speed = 1.0f;
    frozen = false;
    // Knocked out, it falls from rest.
    if (isDying && !isStomped && !isFading && rb2D) rb2D->setType(leap::BodyType::Dynamic);
    if (!isDying) trans->setLayer(aliveLayer);
}
