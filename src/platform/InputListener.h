#pragma once

#include "platform/Input.h"

namespace leap {

class Button;

// Told of each input the engine is given, as it is given and in order: keys that change,
// buttons pressed and released (by pointers or by name), the application paused and resumed.
// A recorder writes them down.
class InputListener {
public:
    virtual ~InputListener() = default;
    virtual void keyChanged(Key key, bool down) = 0;
    virtual void buttonPressed(const Button& button) = 0;
    virtual void buttonReleased(const Button& button, bool click) = 0;
    virtual void applicationPaused(bool paused) = 0;
};

}  // namespace leap
