/*
 * Reads input scripts into events and plays them into an engine. loadInputScript hands the text to
 * parseInputScript, which gives either the whole event list or the first error; InputPlayer then
 * passes the events on frame by frame, through a cursor that only moves forward. That cursor
 * relies on the frame order the parser enforces. The recorder takes its key names and closing
 * lines from here, so both sides keep one spelling.
 */
#include "app/InputScript.h"

#include <algorithm>
#include <map>
#include <sstream>

#include "platform/Engine.h"
#include "platform/TextCut.h"
#include "platform/TextFile.h"
#include "platform/UI.h"

namespace {

// Long enough for hours of scripted play.
constexpr std::size_t kMaxScriptBytes = 16 << 20;

std::string inQuotes(const std::string& text) {
    return "\"" + leap::cutText(text) + "\"";
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Built once by running scriptKeyName over each key below Count, so reading and writing cannot
// drift apart. A new key needs its own case there, or it is filed under the name "?".
const std::map<std::string, leap::Key, std::less<>>& keyNames() {
    static const std::map<std::string, leap::Key, std::less<>> names = [] {
        std::map<std::string, leap::Key, std::less<>> byName;
        for (std::size_t k = 0; k < static_cast<std::size_t>(leap::Key::Count); ++k) {
            const auto key = static_cast<leap::Key>(k);
            byName.emplace(scriptKeyName(key), key);
        }
        return byName;
    }();
    return names;
}

const std::map<std::string, InputEvent::Action, std::less<>>& actionNames() {
    using A = InputEvent::Action;
    static const std::map<std::string, A, std::less<>> names{
        {"down", A::Down},   {"up", A::Up},       {"press", A::Press},  {"release", A::Release},
        {"cancel", A::Cancel}, {"tap", A::Tap}, {"pause", A::Pause}, {"resume", A::Resume}};
    return names;
}

}  // namespace

const char* scriptKeyName(leap::Key key) {
    switch (key) {
        case leap::Key::Left:
            return "left";
        case leap::Key::Right:
            return "right";
        case leap::Key::Up:
            return "up";
        case leap::Key::Down:
            return "down";
        case leap::Key::Space:
            return "space";
        case leap::Key::Escape:
            return "escape";
        case leap::Key::Shoot:
            return "shoot";
        case leap::Key::Enter:
            return "enter";
        case leap::Key::NavLeft:
            return "menu-left";
        case leap::Key::NavRight:
            return "menu-right";
        case leap::Key::NavUp:
            return "menu-up";
        case leap::Key::NavDown:
            return "menu-down";
        case leap::Key::Accept:
            return "accept";
        case leap::Key::Back:
            return "back";
        case leap::Key::Count:
            break;
    }
    return "?";
}

// The closing line has to be an event, since the reader drops comments and lastFrame looks at
// events alone. With left held at frame 299 it repeats the press, "299 down left"; with no key
// held it lets go of right, which is up already.
std::string scriptEndLines(std::uint64_t lastFrame, std::optional<leap::Key> held) {
    const std::string frame = std::to_string(lastFrame);
    return "# the run ends at frame " + frame + "\n" + frame +
           (held ? std::string(" down ") + scriptKeyName(*held) : std::string(" up right")) + "\n";
}

// Stops at the first bad line and then leaves *seed untouched. On success *seed is overwritten,
// with an empty value when the script has no seed line. An empty text is a valid script without
// events.
std::variant<std::vector<InputEvent>, InputScriptError> parseInputScript(
    const std::string& text, const std::string& label, std::optional<std::uint64_t>* seed) {
    std::vector<InputEvent> events;
    std::optional<std::uint64_t> seedGiven;
    std::istringstream in(text);
    std::string line;
    int number = 0;
    auto fail = [&](const std::string& what) {
        return InputScriptError{label + ":" + std::to_string(number) + ": " + what};
    };
    while (std::getline(in, line)) {
        ++number;
        if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::istringstream words(line);
        std::string frameText, actionText, target, extra;
        if (!(words >> frameText)) continue;
        // Absent words stay empty, which the checks below use to tell a missing word from a
        // surplus one. A carriage return counts as white space and vanishes here.
        words >> actionText >> target >> extra;
        if (frameText == "seed") {
            // stoull alone would accept a sign and stop quietly at trailing letters, reading 12x
            // as 12, so the digits are checked first. What can still fail below is a number too
            // large for the type.
            if (actionText.empty() || !std::all_of(actionText.begin(), actionText.end(), isDigit) ||
                !target.empty())
                return fail("\"seed\" wants one whole number");
            if (seedGiven) return fail("the seed is given twice");
            try {
                seedGiven = std::stoull(actionText);
            } catch (const std::exception&) {
                return fail("seed " + inQuotes(actionText) + " is too large");
            }
            continue;
        }
        InputEvent e;
        e.line = number;
        if (frameText.empty() || !std::all_of(frameText.begin(), frameText.end(), isDigit))
            return fail("frame " + inQuotes(frameText) + " is not a whole number");
        try {
            e.frame = std::stoull(frameText);
        } catch (const std::exception&) {
            return fail("frame " + inQuotes(frameText) + " is too large");
        }
        auto action = actionNames().find(actionText);
        if (action == actionNames().end())
            return fail("unknown action " + inQuotes(actionText) +
                        " (down, up, press, release, cancel, tap, pause, resume)");
        e.action = action->second;
        using A = InputEvent::Action;
        bool wantsTarget = e.action != A::Pause && e.action != A::Resume;
        if (wantsTarget && target.empty()) return fail(inQuotes(actionText) + " needs a target");
        if (!wantsTarget && !target.empty()) return fail(inQuotes(actionText) + " takes no target");
        if (!extra.empty()) return fail("unexpected " + inQuotes(extra) + " after the target");
        // A bare prefix with no name after it is not raw, so it goes to the key table and is
        // refused there as an unknown key.
        const bool raw = target.starts_with(kRawKeyPrefix) && target.size() > kRawKeyPrefix.size();
        if ((e.action == A::Down || e.action == A::Up) && !raw && !keyNames().count(target))
            return fail("unknown key " + inQuotes(target) +
                        " (left, right, up, down, space, escape, shoot, enter, menu-left, menu-right, "
                        "menu-up, menu-down, accept, back, or key:NAME)");
        // Equal frames are fine: events of one frame keep their order in the file. Only a step
        // back is refused, such as frame 10 after frame 12.
        if (!events.empty() && e.frame < events.back().frame)
            return fail("frame " + std::to_string(e.frame) + " comes after frame " +
                        std::to_string(events.back().frame));
        e.target = target;
        events.push_back(std::move(e));
    }
    if (seed) *seed = seedGiven;
    return events;
}

std::variant<std::vector<InputEvent>, InputScriptError> loadInputScript(const std::filesystem::path& path,
                                                                         std::optional<std::uint64_t>* seed) {
    leap::TextFileResult file = leap::TextFile::read(path, kMaxScriptBytes);
    if (!file.text) return InputScriptError{"leapling: input script " + path.string() + " " + file.error};
    return parseInputScript(*file.text, path.string(), seed);
}

InputPlayer::InputPlayer(std::vector<InputEvent> events) : m_events(std::move(events)) {}

void InputPlayer::rawButton(leap::Engine& engine, const std::string& name, bool down) {
    leap::Input& input = engine.input();
    const int device = leap::KeyBindings::isPadButton(name) ? 0 : -1;
    // While a capture is waiting, a fresh press goes to it alone: it is not marked held and sets
    // no key. A repeated press of a held button, or a release, takes the normal path below.
    if (input.capturing() && down && !m_rawHeld.isHeld(device, name)) {
        input.captureButton(name);
        return;
    }
    std::vector<leap::KeyChange> changes;
    m_rawHeld.set(device, name, down, input.bindings(), changes);
    for (const leap::KeyChange& c : changes) input.setKey(c.key, c.down);
}

std::uint64_t InputPlayer::lastFrame() const { return m_events.empty() ? 0 : m_events.back().frame; }

void InputPlayer::apply(leap::Engine& engine, std::uint64_t frame) {
    using A = InputEvent::Action;
    while (m_next < m_events.size() && m_events[m_next].frame <= frame) {
        const InputEvent& e = m_events[m_next++];
        // Skipped events are still consumed: when the first call is for frame 100, a key pressed
        // at frame 40 is never set down.
        if (e.frame < frame) continue;  // frames before the run started
        switch (e.action) {
        case A::Down:
        case A::Up:
            // The lookup below is not checked, because the parser lets through only known key
            // names or prefixed ones; events built by hand must keep to that.
            if (e.target.starts_with(kRawKeyPrefix))
                rawButton(engine, e.target.substr(kRawKeyPrefix.size()), e.action == A::Down);
            else
                engine.input().setKey(keyNames().find(e.target)->second, e.action == A::Down);
            break;
        case A::Press:
        case A::Release:
        case A::Cancel:
        case A::Tap: {
            leap::GameObject* object = engine.scene().find(e.target);
            leap::Button* button = object ? object->getComponent<leap::Button>() : nullptr;
            if (!button) {
                engine.log().warning("input script line " + std::to_string(e.line) +
                                     ": no active button named " + inQuotes(e.target));
                break;
            }
            const bool presses = e.action == A::Press || e.action == A::Tap;
            // As a pointer's press does, a pressed button takes the focus.
            if (presses && button->navigable && button->interactable) engine.ui().setFocus(button);
            if (presses) button->press();
            // A tap runs press() and then release(true) in the same frame; a release gives only
            // release(true), and a cancel only release(false), which lets go without a click.
            if (e.action != A::Press) button->release(e.action != A::Cancel);
            break;
        }
        case A::Pause:
        case A::Resume:
            engine.applicationPause(e.action == A::Pause);
            break;
        }
    }
}
