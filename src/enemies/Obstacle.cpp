/*
 * Finds its animator and the level manager once in Start; a hit then scores and switches the
 * object off, while freezing only sets a flag.
 */
#include "enemies/Obstacle.h"

#include "level/LevelManager.h"

void Obstacle::Start() {
    levelManager = scene().findObjectOfType<LevelManager>();
    anim = gameObject().getComponent<leap::Animator>();
}

void Obstacle::GotHit() {
    if (levelManager) levelManager->IncreaseScore(ScoreValue, gameObject().position());
    gameObject().setActive(false);
}

void Obstacle::Freeze() {
    frozen = true;
}

void Obstacle::Unfreeze() {
    frozen = false;
}
