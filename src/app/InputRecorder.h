#pragma once

#include <cstdint>
#include <ostream>

#include "platform/InputListener.h"

namespace leap {
class Input;
class Log;
}

// Writes the input the engine is given as an input script, frame-exact: keys that change,
// on-screen buttons pressed and released by name, the application paused and resumed.
// Replaying the script gives the same run.
class InputRecorder : public leap::InputListener {
public:
    InputRecorder(std::ostream& out, leap::Log& log) : m_out(out), m_log(log) {}

    // Input given from now on acts in this frame: the runner moves on after each step.
    void setFrame(std::uint64_t frame) { m_frame = frame; }
    // Closes the script where the run stopped, so keys still held carry a replay to there.
    void finish(const leap::Input& input);
    // Lines reach the file frame by frame, so a crash or a kill keeps what was played.
    void flush() { m_out.flush(); }
    bool good() const { return m_out.good(); }

    void keyChanged(leap::Key key, bool down) override;
    void buttonPressed(const leap::Button& button) override;
    void buttonReleased(const leap::Button& button, bool click) override;
    void applicationPaused(bool paused) override;

private:
    void button(const char* action, const leap::Button& button);

    std::ostream& m_out;
    leap::Log& m_log;
    std::uint64_t m_frame = 0;
};
