#pragma once

#include <optional>
#include <string>

#include "level/RunRecords.h"
#include "platform/Behaviour.h"

namespace leap {
class GameObject;
class SpriteRenderer;
class Text;
}  // namespace leap
class LevelManager;
class PlayerController;

// Times the level: the frames of play (InGame) up to the flag or the boss's defeat, pauses
// left out, growing and shrinking counted. At a win it keeps the best time and, when the
// ghost is on, the ghost of a run that beat it; while the ghost is on it replays the best run
// beside the player. Built after the player, so it sees each frame's final place.
class LevelRunClock : public leap::Behaviour {
public:
    std::string levelFingerprint;
    // The won panel's figures, the HUD's timer.
    leap::Text* wonTimeText = nullptr;
    leap::Text* wonBestText = nullptr;
    leap::GameObject* newBestObject = nullptr;
    leap::Text* hudTimerText = nullptr;

    int frames = 0;          // of play so far
    int bestBefore = 0;      // the best time when the level started; 0: none
    bool finished = false;   // the level is won; `frames` is its time
    bool newBest = false;

    // The translucent hero of the best run; none while the ghost is off or has no run.
    leap::GameObject* ghost() const { return m_ghost; }
    const std::optional<GhostRun>& ghostRun() const { return m_ghostRun; }

    void Start() override;
    void Update() override;
    void LateUpdate() override;

private:
    void finish();
    void record();
    void showGhost();
    void makeGhost();

    LevelManager* m_level = nullptr;
    PlayerController* m_player = nullptr;
    leap::SpriteRenderer* m_playerSprite = nullptr;
    bool m_showTimer = false;
    bool m_ghostOn = false;
    std::optional<GhostRun> m_ghostRun;
    GhostRun m_thisRun;
    leap::GameObject* m_ghost = nullptr;
    leap::SpriteRenderer* m_ghostSprite = nullptr;
    bool m_countedThisFrame = false;
};
