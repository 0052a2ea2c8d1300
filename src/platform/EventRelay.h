#pragma once

#include "platform/Behaviour.h"

// Takes named operations (animation events, messages) on its object and hands them to
// whoever exposed them on it: a panel's animator can then report to a controller elsewhere.
namespace leap {
class EventRelay : public Behaviour {};
}  // namespace leap
