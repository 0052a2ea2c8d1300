/*
 * Scales the turn by frame time, so the speed is the same at any frame rate.
 */
#include "enemies/Radiation.h"

#include "platform/Engine.h"

void Radiation::Update() {
    const float rate = isRight ? kDegreesPerSecond : -kDegreesPerSecond;
    leap::GameObject& o = gameObject();
    o.setLocalRotation(o.localRotation() + rate * engine().time().deltaTime);
}
