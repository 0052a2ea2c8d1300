/*
 * Copies the player's x, offset and clamped, to its own object in each late update.
 */
#include "player/CameraFollow.h"

#include <algorithm>

#include "platform/Scene.h"

void CameraFollow::Start() {
    followObject = scene().find("Player");
    rb = followObject ? followObject->getComponent<leap::Body>() : nullptr;
    PlayerTranform = scene().findWithTag("Player");
}

void CameraFollow::LateUpdate() {
    MoveCamera1();
}

void CameraFollow::MoveCamera1() {
    if (!PlayerTranform) return;
    temp = gameObject().position();
    // The inner max keeps the range valid for clamp: minX 5 with maxX 3 pins the view at 5.
    temp.x = std::clamp(PlayerTranform->position().x + offset, minX, std::max(minX, maxX));
    gameObject().setPosition(temp);
}
