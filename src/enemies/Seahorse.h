#pragma once

#include "enemies/LoopingMonster.h"

// A seahorse shuttling between its markers under water.
class Seahorse : public LoopingMonster {};
