#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/Input.h"
#include "platform/KeyBindings.h"

namespace leap {
class Engine;
}

// Scripted input: "FRAME ACTION TARGET" per line, '#' starts a comment; "seed N" gives the
// run's random seed.
struct InputEvent {
    // Release lets go of a button over it (a click), Cancel off it (no click).
    enum class Action { Down, Up, Press, Release, Cancel, Tap, Pause, Resume };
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
// A target "key:NAME" names a physical button instead (KeyBindings: "key:K", "key:Space",
// "key:PadA"): it sends what the bindings in force put on it, so a script can press a rebound key.
const char* scriptKeyName(leap::Key key);
inline constexpr std::string_view kRawKeyPrefix = "key:";

// A script's run ends at its last line. A run that goes on past its last change (keys held to
// the end) is closed by a line at its last frame that changes nothing when played: the held
// key said down again, or, with none held, right said up. Tools that go on from a script
// (the solver's --from) start at the frame after it.
std::string scriptEndLines(std::uint64_t lastFrame, std::optional<leap::Key> held);

// A line "seed N" gives the seed of the recorded run, at most once; it lands in `seed` when
// asked for.
std::variant<std::vector<InputEvent>, InputScriptError> parseInputScript(
    const std::string& text, const std::string& label, std::optional<std::uint64_t>* seed = nullptr);
std::variant<std::vector<InputEvent>, InputScriptError> loadInputScript(
    const std::filesystem::path& path, std::optional<std::uint64_t>* seed = nullptr);

// Feeds one frame's events to the engine, in file order.
class InputPlayer {
public:
    explicit InputPlayer(std::vector<InputEvent> events);
    void apply(leap::Engine& engine, std::uint64_t frame);
    std::uint64_t lastFrame() const;

private:
    void rawButton(leap::Engine& engine, const std::string& name, bool down);

    std::vector<InputEvent> m_events;
    std::size_t m_next = 0;
    leap::HeldButtons m_rawHeld;
};
