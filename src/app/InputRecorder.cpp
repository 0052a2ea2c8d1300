/*
 * Turns input callbacks into lines of text that parseInputScript can read back, stamped with the
 * frame last set. Lines go out as the calls arrive, so the frame must never be set backwards, and
 * finish comes last to write the closing lines.
 */
#include "app/InputRecorder.h"

#include <algorithm>
#include <cctype>

#include "app/InputScript.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/UI.h"

void InputRecorder::keyChanged(leap::Key key, bool down) {
    m_out << m_frame << (down ? " down " : " up ") << scriptKeyName(key) << '\n';
}

void InputRecorder::finish(const leap::Input& input) {
    // With no frame run, m_frame - 1 below would wrap round to a huge number.
    if (m_frame == 0) return;
    std::optional<leap::Key> held;
    for (std::size_t k = 0; k < static_cast<std::size_t>(leap::Key::Count) && !held; ++k)
        if (input.getKey(static_cast<leap::Key>(k))) held = static_cast<leap::Key>(k);
    m_out << scriptEndLines(m_frame - 1, held);
}

void InputRecorder::buttonPressed(const leap::Button& b) {
    button("press", b);
}

// A thumb that slid off (or pressed elsewhere) lets go without a click: "cancel" says so.
void InputRecorder::buttonReleased(const leap::Button& b, bool click) {
    button(click ? "release" : "cancel", b);
}

void InputRecorder::applicationPaused(bool paused) {
    m_out << m_frame << (paused ? " pause" : " resume") << '\n';
}

void InputRecorder::button(const char* action, const leap::Button& b) {
    const std::string& name = b.gameObject().name();
    // The reader splits on white space and cuts at #, so a name like Play Again would come back as
    // two words and be refused.
    const bool nameable = !name.empty() && std::none_of(name.begin(), name.end(), [](unsigned char c) {
        return std::isspace(c) || c == '#';
    });
    if (!nameable) {
        m_log.warning("recording: a button named \"" + name + "\" cannot be named in an input script");
        m_out << "# " << m_frame << ' ' << action << " (a button whose name a script cannot hold)\n";
        return;
    }
    m_out << m_frame << ' ' << action << ' ' << name << '\n';
}
