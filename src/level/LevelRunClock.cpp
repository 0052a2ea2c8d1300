/*
 * Counts the frames a level spends in play and, with the ghost on, records the player's pose while
 * replaying the stored best run. Start reads the best time before the ghost, because a ghost is
 * accepted only when its frame count equals that time. Update counts or finishes, and LateUpdate
 * acts only on a frame Update has just counted, so both runs stay in step by index. The first
 * Update that sees a won state stores the results and ends the counting.
 */
#include "level/LevelRunClock.h"

#include <cmath>

#include "core/OptionsManager.h"
#include "level/LevelManager.h"
#include "platform/Engine.h"
#include "platform/SpriteRenderer.h"
#include "platform/UI.h"
#include "player/PlayerController.h"

namespace {

constexpr float kGhostAlpha = 0.4f;

bool isWon(GameStates s) {
    return s == GameStates::Winning || s == GameStates::WonScreen;
}

}  // namespace

void LevelRunClock::Start() {
    m_level = scene().findObjectOfType<LevelManager>();
    m_player = scene().findObjectOfType<PlayerController>();
    if (m_player) m_playerSprite = m_player->gameObject().getComponent<leap::SpriteRenderer>();
    const GameOptions& options = currentOptions(*this);
    m_showTimer = options.showTimer;
    m_ghostOn = options.showGhost;
    if (hudTimerText) hudTimerText->gameObject().setActive(m_showTimer);
    if (!m_level) return;
    bestBefore = RunRecords::best(engine().dataStore(RunRecords::kFile), m_level->levelNumber);
    // With the ghost off its file is not even opened.
    if (!m_ghostOn) return;
    m_thisRun.levelFingerprint = levelFingerprint;
    if (bestBefore > 0) {
        m_ghostRun = GhostRun::load(engine().dataStore(GhostRun::file(m_level->levelNumber)), m_level->levelNumber,
                                    levelFingerprint, bestBefore, engine().log());
        // The ghost object exists only when a run was loaded, which lets showGhost use m_ghostRun
        // without testing it.
        if (m_ghostRun) makeGhost();
    }
}

void LevelRunClock::makeGhost() {
    m_ghost = &scene().createObject("BestRunGhost");
    m_ghostSprite = &m_ghost->addComponent<leap::SpriteRenderer>("", 19);
    m_ghostSprite->color = {1.0f, 1.0f, 1.0f, kGhostAlpha};
    // Stays hidden until the first counted frame gives it a pose.
    m_ghost->setActive(false);
}

void LevelRunClock::Update() {
    // Cleared ahead of the early return, so LateUpdate neither records nor replays once the level
    // is finished.
    m_countedThisFrame = false;
    if (finished || !m_level) return;
    if (m_level->gameState == GameStates::InGame) {
        ++frames;
        m_countedThisFrame = true;
        if (m_showTimer && hudTimerText) hudTimerText->text = formatRunTime(frames);
    } else if (isWon(m_level->gameState)) {
        finish();
    }
}

void LevelRunClock::LateUpdate() {
    if (!m_countedThisFrame) return;
    if (m_ghostOn) record();
    if (m_ghost) showGhost();
}

void LevelRunClock::record() {
    // Without a player no pose is added, the pose count falls short of the frames, and finish
    // saves no ghost.
    if (!m_player) return;
    const leap::Vec3 p = m_player->gameObject().position();
    GhostPose pose{p.x, p.y, 0, false, 1.0f};
    if (m_playerSprite) {
        const std::string& sprite = m_playerSprite->sprite;
        auto& sprites = m_thisRun.sprites;
        // Poses repeat: the last one is the likeliest.
        std::size_t i = sprites.size();
        if (!m_thisRun.poses.empty() && sprites[m_thisRun.poses.back().sprite] == sprite)
            i = m_thisRun.poses.back().sprite;
        else
            for (std::size_t k = 0; k < sprites.size(); ++k)
                if (sprites[k] == sprite) i = k;
        // An index still equal to the size means the name is new: with two names held, a third is
        // stored at index 2.
        if (i == sprites.size()) sprites.push_back(sprite);
        pose.sprite = static_cast<std::uint16_t>(i);
        const leap::Vec3 scale = m_player->gameObject().localScale();
        // A negative x scale and flipX each mirror the picture, so both together cancel out.
        pose.mirrored = (scale.x < 0.0f) != m_playerSprite->flipX;
        pose.scale = std::fabs(scale.y);
    }
    m_thisRun.poses.push_back(pose);
}

void LevelRunClock::showGhost() {
    // Update has already counted this frame, so frame 1 shows pose 0. For a best run of 2260
    // frames, frame 2261 is the first past the end.
    const std::size_t i = static_cast<std::size_t>(frames - 1);
    if (i >= m_ghostRun->poses.size()) {
        // The best run is over: it stood at the flag.
        m_ghost->setActive(false);
        return;
    }
    const GhostPose& pose = m_ghostRun->poses[i];
    if (!m_ghost->activeSelf()) m_ghost->setActive(true);
    m_ghost->setPosition({pose.x, pose.y, 0.0f});
    m_ghost->setLocalScale({pose.scale, pose.scale, 1.0f});
    const std::string& sprite = m_ghostRun->sprites[pose.sprite];
    if (m_ghostSprite->sprite != sprite) m_ghostSprite->sprite = sprite;
    m_ghostSprite->flipX = pose.mirrored;
}

void LevelRunClock::finish() {
    finished = true;
    if (m_ghost) m_ghost->setActive(false);
    const int level = m_level->levelNumber;
    // A tie is no new best: 2260 against 2260 keeps the stored time and its ghost.
    newBest = bestBefore == 0 || frames < bestBefore;
    const int best = newBest ? frames : bestBefore;
    if (newBest) {
        leap::PreferenceStore& records = engine().dataStore(RunRecords::kFile);
        records.setInt(RunRecords::key(level), frames);
        records.flush();
        // A ghost is saved only with one pose for each counted frame. Otherwise the older file
        // keeps its former frame count, and GhostRun::load drops it against the new best time.
        if (m_ghostOn && static_cast<int>(m_thisRun.poses.size()) == frames) {
            m_thisRun.frames = frames;
            m_thisRun.save(engine().dataStore(GhostRun::file(level)));
        }
    }
    if (wonTimeText) wonTimeText->text = formatRunTime(frames);
    if (wonBestText) wonBestText->text = formatRunTime(best);
    if (newBestObject) newBestObject->setActive(newBest);
}
