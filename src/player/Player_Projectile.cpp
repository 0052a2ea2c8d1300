#include "player/Player_Projectile.h"

#include <cmath>

#include "core/GameManager.h"
#include "core/GameSoundManager.h"
#include "enemies/Monster.h"
#include "level/LevelManager.h"
#include "platform/Scene.h"

std::string Player_Projectile::lookStateName(int skin) {
    switch (skin) {
        case 3:
            return "player_fireball_bear";
        case 4:
            return "player_fireball_gentleman";
        case 5:
            return "player_fireball_ninja";
        default:
            return "player_fireball_defaultskin";
    }
}

void Player_Projectile::Awake() {
    expose("DestroyIt", [this] { DestroyIt(); });
    anim = gameObject().getComponent<leap::Animator>();
    gameManager = scene().findObjectOfType<GameManager>();
    gameSoundManager = scene().findObjectOfType<GameSoundManager>();
    levelManager = scene().findObjectOfType<LevelManager>();
    circleCol = gameObject().getComponent<leap::CircleShape>();
    rb2D = gameObject().getComponent<leap::Body>();
    // Both velocities are fixed here, so a later change of moveSpeed does not reach SetSpeed.
    rightVelocity = {moveSpeed, 0.0f};
    leftVelocity = {-moveSpeed, 0.0f};
}

void Player_Projectile::SetSpeed(bool faceRight) {
    exploding = false;
    // Initialize makes the body dynamic again after a burst left it kinematic, so it goes before
    // the velocity.
    Initialize();
    if (rb2D) rb2D->setVelocity(faceRight ? rightVelocity : leftVelocity);
    canCollide = true;
}

void Player_Projectile::Initialize() {
    if (circleCol) circleCol->setEnabled(true);
    if (rb2D) rb2D->setType(leap::BodyType::Dynamic);
    Frozen = false;
    if (anim && anim->gameObject().activeInHierarchy()) anim->setBool(isExploding_hash, false);
    const int skin = gameManager ? gameManager->skinSelected : 0;
    if (anim) anim->play(lookStateName(skin));
}

void Player_Projectile::OnTriggerEnter2D(leap::Shape& other) {
    if (!canCollide) return;
    leap::GameObject& o = other.gameObject();
    if (o.compareTag("MonsterBallKnock")) {
        if (Monster* m = o.getComponentInChildren<Monster>()) m->GotHit();
    } else if (o.compareTag("MovingObstacle_Killed_By_Ball_Swipe")) {
        if (auto* obstacle = o.getComponent<MovableWorldObject>()) obstacle->GotHit();
    } else if (o.compareTag("Activator") || o.compareTag("Left_Shredder")) {
        DestroyIt();
    } else if (gameSoundManager) {
        gameSoundManager->Play("bulletExplodes");
    }
    // This also runs after DestroyIt: the object is inactive by then, so the animation flag stays
    // untouched, while the body stops and exploding keeps a later Unfreeze from reviving the
    // flight.
    burst();
}

// Floors and block tops bounce it on by its material; a wall in its way ends the flight as
// anything else it meets does. Walls are the level's bodiless pieces: a body the ball strikes
// (a platform's edge) only turns it. Enemies' bodies do not stop it; their contact boxes do.
void Player_Projectile::OnCollisionEnter2D(const leap::Collision& collision) {
    // A floor's normal (0, 1) gives 0 and the ball bounces on; a wall's (-1, 0) gives 1 and
    // passes. The limit 0.7 is a slope of about 44 degrees.
    if (!canCollide || std::fabs(collision.normal.x) < kWallNormal) return;
    if (collision.other && collision.other->attachedBody()) return;
    if (gameSoundManager) gameSoundManager->Play("bulletExplodes");
    burst();
}

void Player_Projectile::burst() {
    if (anim && anim->gameObject().activeInHierarchy()) anim->setBool(isExploding_hash, true);
    if (rb2D) {
        rb2D->setVelocity(zeroVector2);
        rb2D->setType(leap::BodyType::Kinematic);
    }
    if (circleCol) circleCol->setEnabled(false);
    exploding = true;
    canCollide = false;
}

void Player_Projectile::DestroyIt() {
    gameObject().setActive(false);
    canCollide = false;
}

void Player_Projectile::Freeze() {
    canCollide = false;
    // A second Freeze would save the zero velocity set below and lose the real one.
    if (Frozen) return;
    if (circleCol) circleCol->setEnabled(false);
    if (rb2D) {
        velocityBeforeFreeze = rb2D->velocity();
        rb2D->setType(leap::BodyType::Kinematic);
        rb2D->setVelocity(zeroVector2);
    }
    if (anim) anim->speed = 0.0f;
    Frozen = true;
}

void Player_Projectile::Unfreeze() {
    // A ball frozen in mid-burst keeps its body kinematic and its shape off; just its animation
    // runs on.
    if (!exploding) {
        if (rb2D) {
            rb2D->setVelocity(velocityBeforeFreeze);
            rb2D->setType(leap::BodyType::Dynamic);
        }
        if (circleCol) circleCol->setEnabled(true);
        canCollide = true;
    }
    if (anim) anim->speed = 1.0f;
    Frozen = false;
}
