#pragma once

#include "enemies/Monster.h"

// A walker with a spiny back, behaving exactly as the basic enemy (placed unstompable by default).
class Spiky : public Monster {};
