/*
 * Steps an object's current clip, picks the next state from parameter values, sends clip events
 * and writes the resulting pose. Each advance() checks transitions, moves the time, sends the
 * events passed over and applies the pose, in that order. After construction the state changes
 * only in enter(), which clears m_settled and m_poseHeld, the flags that let later passes skip the
 * transition check and the holding tracks. Methods that read or change the time, state or
 * parameters call wakeUp() first, so a sleeping animator replays its missed time before they act.
 */
#include "platform/Animator.h"

#include <algorithm>
#include <cmath>

#include "platform/Engine.h"
#include "platform/SpriteRenderer.h"

namespace leap {

namespace {
// The name getters return references, so their empty result must outlive the call.
const std::string kNone;
}

float AnimationClip::length() const {
    // Eight frames at 10 per second last 0.8 seconds; without frames or a positive rate, the
    // stored duration counts.
    if (!frames.empty() && frameRate > 0.0f) return static_cast<float>(frames.size()) / frameRate;
    return duration;
}

// Keys must be in ascending time. Outside their range the first or last value holds. With keys (0,
// 0) and (0.5, 1), time 0.25 gives u = 0.5 and the value 0.5. Two keys at one time make a jump:
// the earlier value holds at that moment, the later one right after.
AnimationTrack keyframes(std::vector<std::pair<float, float>> keys,
                         std::function<void(GameObject&, float)> set) {
    return [keys = std::move(keys), set = std::move(set)](GameObject& o, float t) {
        if (keys.empty()) return;
        if (t <= keys.front().first) return set(o, keys.front().second);
        for (std::size_t i = 1; i < keys.size(); ++i) {
            if (t <= keys[i].first) {
                auto [t0, v0] = keys[i - 1];
                auto [t1, v1] = keys[i];
                float u = t1 > t0 ? (t - t0) / (t1 - t0) : 1.0f;
                return set(o, v0 + (v1 - v0) * u);
            }
        }
        set(o, keys.back().second);
    };
}

int Animator::stringToHash(std::string_view name) {
    // FNV-1a: the same id for the same name on every run and platform.
    std::uint32_t h = 2166136261u;
    // Read as unsigned, since a signed char above 127 would extend its sign and change the hash
    // between platforms.
    for (unsigned char c : name) {
        h ^= c;
        h *= 16777619u;
    }
    return static_cast<int>(h);
}

// Parameters must be added before an animator is built on the controller: its value list is sized
// in the constructor, and later ones would be ignored by its setters.
int AnimatorController::addBool(std::string_view name) {
    int id = Animator::stringToHash(name);
    parameters.push_back({AnimatorParameter::Kind::Bool, std::string(name), id});
    return id;
}

int AnimatorController::addFloat(std::string_view name) {
    int id = Animator::stringToHash(name);
    parameters.push_back({AnimatorParameter::Kind::Float, std::string(name), id});
    return id;
}

// The returned reference lasts only until the next addState, which may move the list. Animators
// point into that list too, so it must be complete before they are built.
AnimatorState& AnimatorController::addState(std::string_view name, AnimationClip clip, float speed) {
    states.push_back({std::string(name), Animator::stringToHash(name), std::move(clip), speed});
    return states.back();
}

// An empty `from` means any state. The order of adding is the priority, because advance() takes
// the first transition that holds.
AnimatorTransition& AnimatorController::addTransition(std::string_view from, std::string_view to,
                                                      std::vector<AnimatorCondition> conditions,
                                                      bool hasExitTime) {
    AnimatorTransition t;
    t.from = from.empty() ? -1 : Animator::stringToHash(from);
    t.to = Animator::stringToHash(to);
    t.conditions = std::move(conditions);
    t.hasExitTime = hasExitTime;
    transitions.push_back(std::move(t));
    return transitions.back();
}

const AnimatorState* AnimatorController::state(int id) const {
    for (auto& s : states)
        if (s.id == id) return &s;
    return nullptr;
}

Animator::Animator(std::shared_ptr<const AnimatorController> controller)
    : m_controller(std::move(controller)) {
    m_values.assign(m_controller->parameters.size(), 0.0f);
    if (!m_controller->states.empty()) {
        const AnimatorState* s = m_controller->state(m_controller->defaultState);
        // The default is a state id, not an index; when no state has it, the first one added is
        // used.
        m_state = s ? s : &m_controller->states.front();
    }
}

Animator::~Animator() = default;

void Animator::onAttach() {
    gameObject().engine().addAnimator(this);
    m_registered = true;
    applyPose();
    m_poseHeld = false;  // the object may not have all its parts yet
}

void Animator::onDetach() {
    if (m_asleep) gameObject().engine().forgetSleeper(this);
    m_asleep = false;
    if (m_registered) gameObject().engine().removeAnimator(this);
    m_registered = false;
}

void Animator::onHierarchyActiveChanged() {
    // The frames skipped so far were all played on an active object.
    wakeUp();
    m_settled = false;
    // Makes holding tracks run again when the object comes back.
    m_poseHeld = false;
    if (m_registered && gameObject().activeInHierarchy()) gameObject().engine().listAnimator(this);
}

void Animator::onTransformChanged() {
    // Moved: it may have come near the view.
    wakeUp();
}

// catchUp() moves only the time, so whatever else a pass could do rules sleep out: events to send,
// transitions that may fire, or tracks still to run.
bool Animator::maySleep() const {
    if (!enabled || !m_state || !m_settled || !m_registered) return false;
    const AnimationClip& clip = m_state->clip;
    return clip.loop && clip.events.empty() && (clip.tracks.empty() || (clip.tracksHoldPose && m_poseHeld));
}

void Animator::wakeUp() const {
    if (!m_asleep) return;
    auto& self = const_cast<Animator&>(*this);
    self.gameObject().engine().forgetSleeper(&self);
    // Cleared before the replay, so that a nested wakeUp() returns at once instead of replaying
    // again.
    self.m_asleep = false;
    self.catchUp();
    self.gameObject().engine().listAnimator(&self);
}

// The passes skipped, as advance() would have run them: nothing but the clip's time moves.
void Animator::catchUp() {
    const float len = m_state->clip.length();
    // Read once for the whole replay: neither speed nor state can change during sleep, since
    // assigning the one or entering the other wakes the animator first.
    const float rate = speed * m_state->speed;
    m_advancedUpTo = gameObject().engine().replayAnimationSteps(*this, m_advancedUpTo, [&](float dt) {
        const float step = dt * rate;
        if (!(step > 0.0f)) return;
        float to = m_time + step;
        // Wrapped at every step as in advance(), so that rounding matches: with length 0.8, time
        // 0.7 and step 0.2 give 0.1.
        if (len > 0.0f && to >= len) to = std::fmod(to, len);
        m_freshEntry = false;
        m_time = to;
    });
    applyPose();
}

std::size_t Animator::parameterIndex(int id) const {
    const auto& ps = m_controller->parameters;
    for (std::size_t i = 0; i < ps.size(); ++i)
        if (ps[i].id == id) return i;
    // The size stands for "not found": setters then do nothing, and getters return false or 0.
    return ps.size();
}

void Animator::setBool(int id, bool value) {
    wakeUp();
    std::size_t i = parameterIndex(id);
    if (i >= m_values.size()) return;
    const float v = value ? 1.0f : 0.0f;
    // Only a real change calls for a new transition check, so code may set the same value every
    // frame without causing one.
    if (m_values[i] != v) m_settled = false;
    m_values[i] = v;
}

bool Animator::getBool(int id) const {
    wakeUp();
    std::size_t i = parameterIndex(id);
    return i < m_values.size() && m_values[i] != 0.0f;
}

void Animator::setFloat(int id, float value) {
    wakeUp();
    std::size_t i = parameterIndex(id);
    if (i >= m_values.size()) return;
    if (!(m_values[i] == value)) m_settled = false;
    m_values[i] = value;
}

float Animator::getFloat(int id) const {
    wakeUp();
    std::size_t i = parameterIndex(id);
    return i < m_values.size() ? m_values[i] : 0.0f;
}

void Animator::play(std::string_view state) {
    play(stringToHash(state));
}

// Restarts the state even when it is already playing and shows its first pose at once; its start
// events wait for the next advance. An unknown id changes nothing.
void Animator::play(int stateId) {
    wakeUp();
    if (const AnimatorState* s = m_controller->state(stateId)) {
        enter(s);
        applyPose();
    }
}

const std::string& Animator::currentStateName() const {
    wakeUp();
    return m_state ? m_state->name : kNone;
}
int Animator::currentStateId() const {
    wakeUp();
    return m_state ? m_state->id : 0;
}
bool Animator::isInState(std::string_view state) const {
    wakeUp();
    return m_state && m_state->id == stringToHash(state);
}

bool Animator::hasState(std::string_view state) const {
    return m_controller->state(stringToHash(state)) != nullptr;
}

float Animator::stateTime() const {
    wakeUp();
    return m_time;
}

float Animator::normalizedTime() const {
    wakeUp();
    if (!m_state) return 0.0f;
    float len = m_state->clip.length();
    // A clip without length counts as finished. A looping clip with a length wraps before it
    // reaches 1, so an exit time there must be below 1.
    return len > 0.0f ? m_time / len : 1.0f;
}

const std::string& Animator::currentFrame() const {
    wakeUp();
    return frameNow();
}

const std::string& Animator::frameNow() const {
    if (!m_state || m_state->clip.frames.empty()) return kNone;
    const auto& clip = m_state->clip;
    if (clip.frames.size() == 1) return clip.frames.front();
    auto n = static_cast<long>(clip.frames.size());
    // The small addition keeps rounding from showing the frame before: 2.99999 becomes frame 3,
    // not 2. Past the end of eight frames, index 8 wraps to 0 in a loop and otherwise stays at 7.
    auto i = static_cast<long>(std::floor(m_time * clip.frameRate + 1e-4f));
    i = clip.loop ? ((i % n) + n) % n : std::clamp(i, 0L, n - 1);
    return clip.frames[static_cast<std::size_t>(i)];
}

void Animator::enter(const AnimatorState* state) {
    m_settled = false;
    m_poseHeld = false;
    m_state = state;
    m_time = 0.0f;
    m_freshEntry = true;
}

// All conditions must hold, and an empty list does. An unknown parameter reads as 0, which
// satisfies IfFalse.
bool Animator::conditionsHold(const AnimatorTransition& t) const {
    for (const auto& c : t.conditions) {
        std::size_t i = parameterIndex(c.parameter);
        float v = i < m_values.size() ? m_values[i] : 0.0f;
        switch (c.mode) {
            case AnimatorCondition::Mode::IfTrue:
                if (v == 0.0f) return false;
                break;
            case AnimatorCondition::Mode::IfFalse:
                if (v != 0.0f) return false;
                break;
            case AnimatorCondition::Mode::Greater:
                if (!(v > c.threshold)) return false;
                break;
            case AnimatorCondition::Mode::Less:
                if (!(v < c.threshold)) return false;
                break;
        }
    }
    return true;
}

void Animator::fireEvents(float from, float to) {
    // Events in (from, to]; a fresh entry also takes those at the very start.
    const auto& events = m_state->clip.events;
    if (events.empty()) return;
    for (const auto& e : events) {
        // Clip times add up frame by frame in floating point: allow for the rounding.
        constexpr float kSlack = 1e-5f;
        bool atStart = m_freshEntry && e.time <= kSlack;
        // The slack shifts both ends alike, so an event just past `to` is sent now and not again
        // in the next pass.
        if (atStart || (e.time > from + kSlack && e.time <= to + kSlack))
            gameObject().sendMessage(e.operation);
    }
}

SpriteRenderer* Animator::renderer() {
    // Components are only ever added: look again only when the object has more.
    const std::size_t count = gameObject().components().size();
    if (count != m_componentsSeen) {
        m_componentsSeen = count;
        m_renderer = gameObject().getComponent<SpriteRenderer>();
    }
    return m_renderer;
}

void Animator::applyPose() {
    if (!m_state) return;
    if (!m_state->clip.frames.empty())
        if (auto* r = renderer()) {
            // The animator owns the sprite while its state shows frames: it writes the name
            // again only when the frame changes.
            const std::string& frame = frameNow();
            // Compares addresses, which is cheap; the renderer is compared too, so one added later
            // still receives the frame.
            if (&frame != m_shownFrame || r != m_shownOn) {
                if (r->sprite != frame) r->sprite = frame;
                m_shownFrame = &frame;
                m_shownOn = r;
            }
        }
    const AnimationClip& clip = m_state->clip;
    if (clip.tracksHoldPose && m_poseHeld) return;
    for (const auto& track : clip.tracks) track(gameObject(), m_time);
    m_poseHeld = true;
}

// Ignores exit times on purpose of m_settled: a transition that only waits for its time keeps the
// animator unsettled, and advance() goes on testing it.
bool Animator::mayLeaveState() const {
    for (const auto& t : m_controller->transitions) {
        if (t.from != -1 && t.from != m_state->id) continue;
        if (t.from == -1 && t.to == m_state->id) continue;
        if (conditionsHold(t)) return true;
    }
    return false;
}

void Animator::advance(float dt) {
    if (!enabled || !m_state || !gameObject().activeInHierarchy() || gameObject().isDestroyed()) return;

    // Transitions are checked before the clip moves on, so a parameter set this frame shows now.
    // A settled animator has seen no change of state or parameter since it found that no
    // transition out of its state can hold, whatever the clip's time: it skips the check.
    if (!m_settled) {
        for (const auto& t : m_controller->transitions) {
            if (t.from != -1 && t.from != m_state->id) continue;
            // Without this an any-state transition would restart its own target on every pass
            // while its conditions hold.
            if (t.from == -1 && t.to == m_state->id) continue;
            if (t.hasExitTime && normalizedTime() < t.exitTime) continue;
            if (!conditionsHold(t)) continue;
            if (const AnimatorState* next = m_controller->state(t.to)) enter(next);
            break;
        }
        // Judged after a possible enter(), so it speaks of the state now playing.
        m_settled = !mayLeaveState();
    }

    const AnimatorState* state = m_state;
    float len = state->clip.length();
    float step = dt * speed * state->speed;
    float from = m_time;
    float to = m_time + step;
    // With a step of zero the time stands still and start events stay pending, but the pose is
    // still applied.
    if (step > 0.0f) {
        if (state->clip.loop && len > 0.0f && to >= len) {
            // Wrap: events to the end, then from the start of the next loop.
            fireEvents(from, len);
            // An event entered another state, whose time is already 0; the time computed for the
            // old clip must not overwrite it.
            if (m_state != state) return applyPose();
            m_freshEntry = false;
            to = std::fmod(to, len);
            // Starting from -1 includes events at time 0. From 0.7 with step 0.2 and length 0.8,
            // the first call covers up to 0.8 and this one up to 0.1.
            fireEvents(-1.0f, to);
        } else {
            // Held at the end, a finished clip has `from` equal to `to`, so its last events are
            // not sent again.
            if (!state->clip.loop && len > 0.0f) to = std::min(to, len);
            fireEvents(from, to);
        }
        if (m_state != state) return applyPose();  // an event played another state
        m_freshEntry = false;
        m_time = to;
    }
    applyPose();
}

}  // namespace leap
