#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/Input.h"

namespace leap {
class Engine;
}

// Scripted input: "FRAME ACTION TARGET" per line, '#' starts a comment.
struct InputEvent {
    enum class Action { Down, Up, Press, Release, Tap, Pause, Resume };
    std::uint64_t frame = 0;
    Action action = Action::Down;
    std::string target;
    int line = 0;
};

struct InputScriptError {
    std::string message;  // "FILE:LINE: what"
};

// The script's name of a key: left right up down space escape, the desktop's shoot and enter,
// and the menus' menu-left menu-right menu-up menu-down accept back (the focus moved, the
// focused button pressed, a dialog closed: what the arrows, Enter / A and escape / B send there).
const char* scriptKeyName(leap::Key key);

// A script's run ends at its last line. A run that goes on past its last change (keys held to
// the end) is closed by a line at its last frame that changes nothing when played: the held
// key said down again, or, with none held, right said up. Tools that go on from a script
// (the solver's --from) start at the frame after it.
std::string scriptEndLines(std::uint64_t lastFrame, std::optional<leap::Key> held);

std::variant<std::vector<InputEvent>, InputScriptError> parseInputScript(const std::string& text,
                                                                          const std::string& label);
std::variant<std::vector<InputEvent>, InputScriptError> loadInputScript(const std::filesystem::path& path);

// Feeds one frame's events to the engine, in file order.
class InputPlayer {
public:
    explicit InputPlayer(std::vector<InputEvent> events);
    void apply(leap::Engine& engine, std::uint64_t frame);
    std::uint64_t lastFrame() const;

private:
    std::vector<InputEvent> m_events;
    std::size_t m_next = 0;
};
