#include "level/GameOverPanel.h"

#include "level/LevelManager.h"
#include "platform/Engine.h"

void GameOverPanel::Awake() {
    levelManager = scene().findObjectOfType<LevelManager>();
    expose("ShowEndGameAd", [this] { ShowEndGameAd(); });
}

void GameOverPanel::ShowEndGameAd() {
    engine().log().info("show full ads 000");
    // Then the advertising controller's ShowAdUnit("end_game", false), when the scene has one.
}
