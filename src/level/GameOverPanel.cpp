/*
 * Exposes one callback, which logs a line and asks for the end-of-game advertisement; without an
 * ad manager only the log line remains.
 */
#include "level/GameOverPanel.h"

#include "level/LevelManager.h"
#include "platform/Engine.h"
#include "services/AdManagernew.h"

void GameOverPanel::Awake() {
    levelManager = scene().findObjectOfType<LevelManager>();
    expose("ShowEndGameAd", [this] { ShowEndGameAd(); });
}

void GameOverPanel::ShowEndGameAd() {
    engine().log().info("show full ads 000");
    if (AdManagernew::Instance) AdManagernew::Instance->ShowAdUnit("end_game", false);
}
