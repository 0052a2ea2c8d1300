/*
 * Reads the level's state out of the running scene, once as fields of a trace line and once as a
 * verdict on the run. Both look the level manager up afresh on each call and cope with a scene
 * that has none, such as a menu. Neither changes the game.
 */
#include "content/report/RunReport.h"

#include "content/report/PlayerTrace.h"
#include "content/report/TraceNumber.h"
#include "content/screens/LevelEndPanels.h"
#include "core/GameManager.h"
#include "level/LevelManager.h"
#include "level/LevelRunClock.h"
#include "platform/Animator.h"

namespace {

LevelManager* levelManager(leap::Engine& engine) {
    return engine.scene().findObjectOfType<LevelManager>();
}

bool isFinal(GameStates s) {
    return s == GameStates::Dying || s == GameStates::Winning || s == GameStates::WonScreen;
}

}  // namespace

void addTraceFields(leap::Engine& engine, leap::OrderedJson& line) {
    // The JSON keeps insertion order, so the order of these statements is the order of the fields
    // in the line, with the player's in the middle.
    if (LevelManager* lm = levelManager(engine)) {
        line["gameState"] = static_cast<int>(lm->gameState);
        line["GameSecLeft"] = traceNumber(lm->GameSecLeft);
        if (lm->GameSecLeftText) line["timeText"] = lm->GameSecLeftText->text;
        line["score"] = lm->scoreObtainedInLevel;
        if (lm->scoreText) line["scoreText"] = lm->scoreText->text;
        line["coinsObtained"] = lm->coinsObtainedThisLevel;
        line["coinsThisLevel"] = lm->coinsThisLevel;
        addPlayerTraceFields(engine, line);
        line["hurryUp"] = lm->HurryUpAlready;
        line["isTimeFrozen"] = lm->isTimeFrozen;
        line["stars"] = static_cast<int>(lm->starsEarned);
        // The level's time, in frames of play, once it is won.
        if (auto* clock = engine.scene().findObjectOfType<LevelRunClock>(); clock && clock->finished)
            line["levelFrames"] = clock->frames;
    } else {
        // A scene without a level manager may still hold a player, so its fields are tried here
        // too.
        addPlayerTraceFields(engine, line);
    }
    if (auto* gm = engine.scene().findObjectOfType<GameManager>()) line["gems"] = gm->gemsOwned;
}

// The result and the end are separate: a level counts as "won" from the Winning state on, but
// ended stays false until the panel is done. The score is filled in while the level is still
// running as well.
RunOutcome runOutcome(leap::Engine& engine) {
    RunOutcome outcome;
    if (LevelManager* lm = levelManager(engine)) {
        outcome.score = lm->scoreObtainedInLevel;
        if (isFinal(lm->gameState)) {
            // Of the three final states only Dying is a loss.
            bool won = lm->gameState != GameStates::Dying;
            outcome.result = won ? "won" : "lost";
            if (won) outcome.stars = lm->starsEarned;
            // Ended once its panel has played its part: the stars paid and the buttons shown,
            // or the game-over panel fully up. A scene without the panel ends with its state.
            leap::GameObject* panel = won ? lm->gameWonPanel : lm->gameOverPanel;
            leap::Animator* anim = panel ? panel->getComponent<leap::Animator>() : nullptr;
            // Without this case a scene lacking the panel or its animator would never report an
            // end.
            if (!panel || !anim)
                outcome.ended = true;
            else if (panel->activeInHierarchy())
                outcome.ended = anim->isInState(won ? kGameWonButtonsState : kGameOverShownState) ||
                                (won && anim->isInState("GameWonPanel_all_levels_fade_in"));
            // Leaves before the quit check, so a level already won or lost keeps that result when
            // a quit is requested.
            return outcome;
        }
    }
    // Only the result changes on a quit; ended stays false, so a caller waiting for the end has to
    // look at both.
    if (engine.quitRequested()) outcome.result = "quit";
    return outcome;
}
