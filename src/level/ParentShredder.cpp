/*
 * Deactivates the parent on contact with an object tagged Left_Shredder, if there is a parent.
 */
#include "level/ParentShredder.h"

void ParentShredder::OnTriggerEnter2D(leap::Shape& other) {
    if (!other.gameObject().compareTag("Left_Shredder")) return;
    if (leap::GameObject* parent = gameObject().parent()) parent->setActive(false);
}
