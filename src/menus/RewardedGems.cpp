/*
 * Requests the video with a callback that adds the gems, skipped when no game manager was given.
 */
#include "menus/RewardedGems.h"

#include "core/GameManager.h"
#include "services/AdManagernew.h"

void showVideoForGems(GameManager* gameManager) {
    if (!AdManagernew::Instance) return;
    AdManagernew::Instance->ShowRewardVideo(
        [gameManager] {
            if (gameManager) gameManager->AddGem(5);
        },
        "");
}
