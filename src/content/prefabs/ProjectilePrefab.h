#pragma once

#include "platform/Physics.h"
#include "platform/Scene.h"

// The layer of the player's fireballs: they bounce on the ground and blocks and meet enemies,
// obstacles and the camera's triggers, but pass the player, coins, foods and the level's
// activation triggers.
constexpr int kProjectileLayer = 13;

// What a level file may tune on the fireballs, through the player's props.
struct ProjectileSettings {
    float moveSpeed = 9.0f;
    float gravityScale = 3.0f;
    float bounce = 1.0f;
};

// The fireball template: a root named "Player_Projectile" with a dynamic body, a bouncy solid
// circle, its sprite and animation (a look per skin, each with its burst) and the behaviour.
leap::GameObject& buildPlayerProjectile(leap::Scene& scene, const ProjectileSettings& settings);

// The fireball layer's contacts; set once per level.
void setUpProjectileLayer(leap::Physics& physics);
