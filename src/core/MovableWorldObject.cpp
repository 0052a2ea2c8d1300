/*
 * Empty defaults let each kind override only the reactions it needs.
 */
#include "core/MovableWorldObject.h"

void MovableWorldObject::Freeze() {}
void MovableWorldObject::Unfreeze() {}
void MovableWorldObject::GotHit() {}
