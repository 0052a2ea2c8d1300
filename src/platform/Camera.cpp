/*
 * Maps between world and viewport coordinates and registers the camera with the engine while it is
 * attached.
 */
#include "platform/Camera.h"

#include "platform/Engine.h"

namespace leap {

Bounds Camera::view() const {
    return {gameObject().position().xy(), {viewWidth(), viewHeight()}};
}

Vec3 Camera::viewportToWorldPoint(Vec3 viewport) const {
    Vec2 min = view().min();
    // With a view 20 by 10 centred on (3, 0), min is (-7, -5), so viewport (0.25, 0.5) gives (-2,
    // 0).
    return {min.x + viewport.x * viewWidth(), min.y + viewport.y * viewHeight(), viewport.z};
}

Vec3 Camera::worldToViewportPoint(Vec3 world) const {
    Vec2 min = view().min();
    return {(world.x - min.x) / viewWidth(), (world.y - min.y) / viewHeight(), world.z};
}

void Camera::onAttach() { gameObject().engine().addCamera(this); }
void Camera::onDetach() { gameObject().engine().removeCamera(this); }

}  // namespace leap
