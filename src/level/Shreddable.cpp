/*
 * Deactivates its own object on contact with one tagged Left_Shredder.
 */
#include "level/Shreddable.h"

void Shreddable::OnTriggerEnter2D(leap::Shape& other) {
    if (other.gameObject().compareTag("Left_Shredder")) gameObject().setActive(false);
}
