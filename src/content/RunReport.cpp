/*
 * Reads the level's state out of the current scene, for the trace line of a frame and for the
 * outcome of a run. Both look the managers up on each call, so they follow scene changes and cope
 * with scenes that have none, such as menus.
 */
#include "content/RunReport.h"

#include <cmath>

#include "content/PlayerTrace.h"
#include "core/GameManager.h"
#include "level/LevelManager.h"

namespace {

LevelManager* levelManager(leap::Engine& engine) {
    return engine.scene().findObjectOfType<LevelManager>();
}

double hundredths(float v) {
    return std::round(static_cast<double>(v) * 100.0) / 100.0;
}

// The states that decide a level: Dying means lost, the other two mean won.
bool isFinal(GameStates s) {
    return s == GameStates::Dying || s == GameStates::Winning || s == GameStates::WonScreen;
}

}  // namespace

void addTraceFields(leap::Engine& engine, leap::OrderedJson& line) {
    if (LevelManager* lm = levelManager(engine)) {
        line["gameState"] = static_cast<int>(lm->gameState);
        line["GameSecLeft"] = hundredths(lm->GameSecLeft);
        if (lm->GameSecLeftText) line["timeText"] = lm->GameSecLeftText->text;
        line["score"] = lm->scoreObtainedInLevel;
        if (lm->scoreText) line["scoreText"] = lm->scoreText->text;
        line["coinsObtained"] = lm->coinsObtainedThisLevel;
        line["coinsThisLevel"] = lm->coinsThisLevel;
        addPlayerTraceFields(engine, line);
        line["hurryUp"] = lm->HurryUpAlready;
        line["isTimeFrozen"] = lm->isTimeFrozen;
    } else {
        addPlayerTraceFields(engine, line);
    }
    if (auto* gm = engine.scene().findObjectOfType<GameManager>()) line["gems"] = gm->gemsOwned;
}

RunOutcome runOutcome(leap::Engine& engine) {
    RunOutcome outcome;
    if (LevelManager* lm = levelManager(engine)) {
        outcome.score = lm->scoreObtainedInLevel;
        if (isFinal(lm->gameState)) {
            bool won = lm->gameState != GameStates::Dying;
            outcome.result = won ? "won" : "lost";
            if (won) outcome.stars = lm->starsEarned;
            // A level whose panel is not built yet ends with its state.
            leap::GameObject* panel = won ? lm->gameWonPanel : lm->gameOverPanel;
            // The deciding state alone is not the end: while the matching panel exists but is
            // hidden, the run goes on until it is shown.
            outcome.ended = !panel || panel->activeInHierarchy();
            return outcome;
        }
    }
    // Reached only when no level has been decided, so quitting after a win still reports "won".
    if (engine.quitRequested()) outcome.result = "quit";
    return outcome;
}
