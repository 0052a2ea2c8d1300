#pragma once

#include "enemies/LoopingMonster.h"

// A wasp shuttling between its markers in the air.
class Wasp : public LoopingMonster {};
