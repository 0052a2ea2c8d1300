#include "enemies/RotatorByMe.h"

#include <cmath>

#include "platform/Engine.h"

void RotatorByMe::Update() {
    if (!_transform) return;
    // The angle as read back from a placement: within [0, 360).
    float z = std::fmod(_transform->localRotation(), 360.0f);
    if (z < 0.0f) z += 360.0f;
    z += _speed * engine().time().deltaTime;
    if (z > 360.0f) z = 0.0f;
    _transform->setLocalRotation(z);
}
