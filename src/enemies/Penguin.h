#pragma once

#include "enemies/Monster.h"

// An ice-world walker: a penguin waddling along, behaving exactly as the basic enemy.
class Penguin : public Monster {};
