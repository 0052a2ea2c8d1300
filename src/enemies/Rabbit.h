#pragma once

#include "enemies/Monster.h"

// A walker with long ears, behaving exactly as the basic enemy.
class Rabbit : public Monster {};
