/*
 * Searches the entering object for a Monster and disables it if found.
 */
#include "level/bottomShredder.h"

#include "enemies/Monster.h"

void bottomShredder::OnTriggerEnter2D(leap::Shape& other) {
    monster = other.gameObject().getComponentInChildren<Monster>();
    if (monster) monster->Disable();
}
