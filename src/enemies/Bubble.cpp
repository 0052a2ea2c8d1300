/*
 * Moves a decorative bubble upwards and reuses it instead of creating new ones. Awake draws its
 * speed, opacity, size and offset at random once, and these stay the same on every later pass.
 * Freeze and Unfreeze merely switch the movement in Update.
 */
#include "enemies/Bubble.h"

#include "enemies/HazardContact.h"
#include "platform/Engine.h"

void Bubble::Awake() {
    leap::Random& random = engine().random();
    moveSpeed = random.range(1.0f, 2.5f);
    startingAlpha = random.range(0.6f, 1.0f);
    startingX = random.range(-2.0f, 2.0f);
    startingY = random.range(-1.0f, 0.5f);
    bSize = random.range(0.75f, 1.0f);
    spriteRend = gameObject().getComponent<leap::SpriteRenderer>();
    const leap::Vec3 p = gameObject().position();
    gameObject().setPosition({p.x + startingX, p.y + startingY, 0.0f});
    gameObject().setLocalScale({bSize, bSize, 1.0f});
    if (spriteRend) {
        color = spriteRend->color;
        color.a = startingAlpha;
        spriteRend->color = color;
    }
}

// Enabling the bubble starts it moving again, even if it was frozen before.
void Bubble::OnEnable() {
    isMoving = true;
}

void Bubble::Update() {
    if (!isMoving) return;
    leap::GameObject& o = gameObject();
    const leap::Vec3 p = o.position();
    o.setPosition({p.x, p.y + moveSpeed * engine().time().deltaTime, 0.0f});
    if (o.position().y > kTop) {
        leap::Random& random = engine().random();
        // The new x is drawn around the last one, up to 3 units either way, so the column wanders
        // over repeated passes.
        const float x = p.x + random.range(-3.0f, 3.0f);
        o.setPosition({x, random.range(-9.0f, -6.0f), 0.0f});
    }
}

void Bubble::OnTriggerEnter2D(leap::Shape& other) {
    if (hazard::isTag(other, "Left_Shredder")) gameObject().setActive(false);
}

void Bubble::Freeze() {
    isMoving = false;
}

void Bubble::Unfreeze() {
    isMoving = true;
}
