#pragma once

#include "enemies/Monster.h"

// A round spore creature on little legs, behaving exactly as the basic enemy.
class Shroom : public Monster {};
