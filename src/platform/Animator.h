#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/GameObject.h"

namespace leap {

class Animator;
class SpriteRenderer;

// A setting of an animator that game code assigns directly: an asleep animator catches up
// before the change, so its skipped frames run with the value they had.
template <class T>
class AnimatorSetting {
public:
    AnimatorSetting(Animator& owner, T value) : m_owner(&owner), m_value(value) {}
    AnimatorSetting(const AnimatorSetting&) = delete;
    operator T() const { return m_value; }
    AnimatorSetting& operator=(T value);
    AnimatorSetting& operator=(const AnimatorSetting& other) { return *this = other.m_value; }

private:
    Animator* m_owner;
    T m_value;
};

// An operation of a behaviour on the animated object, called when the clip reaches `time`.
struct AnimationEvent {
    float time = 0.0f;
    std::string operation;
};

// A property animated over the clip's time: fades, slides, scales.
using AnimationTrack = std::function<void(GameObject&, float time)>;

struct AnimationClip {
    std::vector<std::string> frames;  // sprite names, shown in turn
    float frameRate = 10.0f;          // frames per second
    bool loop = true;
    float duration = 0.0f;  // clip length when it has no frames (tracks only)
    std::vector<AnimationEvent> events;
    std::vector<AnimationTrack> tracks;
    // The tracks set a pose that the clip's time does not change and nothing else moves: they
    // run when the state is entered and when the object comes back, not every frame.
    bool tracksHoldPose = false;

    float length() const;
};

// Linear keyframes as a track: set(object, value) for the interpolated value at each time.
AnimationTrack keyframes(std::vector<std::pair<float, float>> keys,
                         std::function<void(GameObject&, float)> set);

struct AnimatorParameter {
    enum class Kind { Bool, Float } kind = Kind::Bool;
    std::string name;
    int id = 0;
};

struct AnimatorCondition {
    enum class Mode { IfTrue, IfFalse, Greater, Less } mode = Mode::IfTrue;
    int parameter = 0;  // id
    float threshold = 0.0f;
};

struct AnimatorState {
    std::string name;
    int id = 0;
    AnimationClip clip;
    float speed = 1.0f;
};

struct AnimatorTransition {
    int from = -1;  // state id; -1: from any state
    int to = 0;
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;  // also wait until the clip has played `exitTime` of its length
    float exitTime = 1.0f;
};

// Plain data shared by every animator of one kind of object.
struct AnimatorController {
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;
    int defaultState = 0;

    int addBool(std::string_view name);
    int addFloat(std::string_view name);
    AnimatorState& addState(std::string_view name, AnimationClip clip, float speed = 1.0f);
    AnimatorTransition& addTransition(std::string_view from, std::string_view to,
                                      std::vector<AnimatorCondition> conditions, bool hasExitTime = false);
    const AnimatorState* state(int id) const;
};

// Plays an AnimatorController on its object: parameters by id, the current state's clip, its
// events and tracks, and the transitions out of it. Advanced by the engine after the deferred
// calls and routines of each frame. While the state shows frames, the animator owns its
// object's sprite name: it writes it when the frame changes, so other code leaves it alone.
class Animator : public Component {
public:
    explicit Animator(std::shared_ptr<const AnimatorController> controller);
    ~Animator() override;

    static int stringToHash(std::string_view name);

    AnimatorSetting<bool> enabled{*this, true};
    AnimatorSetting<float> speed{*this, 1.0f};  // 0 holds the clip where it is

    void setBool(int id, bool value);
    void setBool(std::string_view name, bool value) { setBool(stringToHash(name), value); }
    bool getBool(int id) const;
    bool getBool(std::string_view name) const { return getBool(stringToHash(name)); }
    void setFloat(int id, float value);
    void setFloat(std::string_view name, float value) { setFloat(stringToHash(name), value); }
    float getFloat(int id) const;
    float getFloat(std::string_view name) const { return getFloat(stringToHash(name)); }

    // Starts a state from its beginning.
    void play(std::string_view state);
    void play(int stateId);
    const std::string& currentStateName() const;
    int currentStateId() const;
    bool isInState(std::string_view state) const;
    bool hasState(std::string_view state) const;
    float stateTime() const;
    float normalizedTime() const;
    const std::string& currentFrame() const;
    const AnimatorController& controller() const { return *m_controller; }

    void advance(float dt);

    // Asleep, the animator skips its frames while it is far from the view; woken (by the
    // engine as the view nears, or by any call, change or move), it first runs the frames
    // it skipped, so it shows what it would have shown. Only a looping clip without events or
    // changing tracks, with no transition that can fire, sleeps.
    bool maySleep() const;
    bool isAsleep() const { return m_asleep; }
    void wakeUp() const;

private:
    friend class Engine;
    template <class T>
    friend class AnimatorSetting;
    void onAttach() override;
    void onDetach() override;
    void onHierarchyActiveChanged() override;
    void onTransformChanged() override;
    void catchUp();
    const std::string& frameNow() const;
    void enter(const AnimatorState* state);
    void fireEvents(float from, float to);
    void applyPose();
    SpriteRenderer* renderer();
    bool conditionsHold(const AnimatorTransition& t) const;
    bool mayLeaveState() const;
    std::size_t parameterIndex(int id) const;

    std::shared_ptr<const AnimatorController> m_controller;
    std::vector<float> m_values;  // one per parameter, bools as 0/1
    const AnimatorState* m_state = nullptr;
    float m_time = 0.0f;
    bool m_freshEntry = true;
    bool m_settled = false;   // no transition can fire until a state or parameter changes
    bool m_poseHeld = false;  // a holding pose has been applied since the state was entered
    bool m_registered = false;
    SpriteRenderer* m_renderer = nullptr;
    const std::string* m_shownFrame = nullptr;  // the frame last written to m_shownOn
    const SpriteRenderer* m_shownOn = nullptr;
    std::size_t m_componentsSeen = 0;
    std::uint64_t m_order = 0;  // the engine's: advancing order
    bool m_listed = false;      // in the engine's list of animators on active objects
    bool m_asleep = false;
    int m_sleepCell = 0;               // the engine's: where it waits for the view
    std::uint64_t m_advancedUpTo = 0;  // the last animation pass this animator has run
};

template <class T>
AnimatorSetting<T>& AnimatorSetting<T>::operator=(T value) {
    if (!(m_value == value)) m_owner->wakeUp();
    m_value = value;
    return *this;
}

}  // namespace leap
