/*
 * Switches the area's box shape off and on, keeping isActive in step even without a shape.
 */
#include "level/Activator.h"

void Activator::Awake() {
    boxCol = gameObject().getComponent<leap::BoxShape>();
    isActive = true;
}

void Activator::Pause() {
    if (boxCol) boxCol->setEnabled(false);
    isActive = false;
}

void Activator::unPause() {
    if (boxCol) boxCol->setEnabled(true);
    isActive = true;
}
