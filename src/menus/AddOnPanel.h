#pragma once

#include "platform/Behaviour.h"

// Marks the add-on panel object.
class AddOnPanel : public leap::Behaviour {};
