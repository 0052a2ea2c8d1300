/*
 * Logs the message, shows it if a platform service exists, then loads scene 0B.
 */
#include "menus/LevelComingSoon.h"

#include "platform/Engine.h"

void LevelComingSoon::Start() {
    engine().log().info(message);
    if (auto& platform = engine().services().platform) platform->showToast(message);
    engine().loadScene("0B");
}
