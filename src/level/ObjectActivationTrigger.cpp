/*
 * Start either hides the target until an object tagged Activator enters, or, with isActiveAtStart
 * set, frees the target and switches the trigger off at once.
 */
#include "level/ObjectActivationTrigger.h"

void ObjectActivationTrigger::Start() {
    if (!isActiveAtStart) {
        if (targetObject) targetObject->setActive(false);
        return;
    }
    releaseTarget();
    gameObject().setActive(false);
}

void ObjectActivationTrigger::OnTriggerEnter2D(leap::Shape& other) {
    if (!other.gameObject().compareTag("Activator")) return;
    if (targetObject) targetObject->setActive(true);
    releaseTarget();
    gameObject().setActive(false);
}

void ObjectActivationTrigger::releaseTarget() {
    if (targetObject) targetObject->setParent(gameObject().parent(), true);
}
