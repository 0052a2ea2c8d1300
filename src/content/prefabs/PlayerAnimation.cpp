/*
 * Builds the player's animation controller as a state graph generated from small tables. For each
 * skin and form, every pose is combined with every look into a state with its own frames and body
 * box, and linked to the others by conditions on shared boolean parameters. The pose conditions
 * exclude one another, and so do the look conditions, so exactly one pair fits at a time. Growing
 * and shrinking states join the two forms, while dying and fading get no transition out. States
 * and transitions are matched by name, so the spellings must agree.
 */
#include "content/prefabs/PlayerAnimation.h"

#include <array>
#include <vector>

#include "platform/Physics.h"
#include "platform/SpriteRenderer.h"

namespace {

using leap::AnimationClip;
using leap::AnimatorCondition;
using leap::AnimatorController;
using Mode = leap::AnimatorCondition::Mode;

// Animation family (state names) and sprite skin (file names), by GameManager::skinSelected.
constexpr std::array<const char*, 6> kFamilies{"defaultskin", "sleeper",   "pirate",
                                               "bear",        "gentleman", "ninja"};
// Same order as kFamilies, since one skin number indexes both. The first two entries differ: skin
// 1 has states named "sleeper" but sheets named "pyjamas".
constexpr std::array<const char*, 6> kSkins{"default", "pyjamas", "pirate", "bear", "gentleman", "ninja"};

// The ids addBool returned for the controller's parameters. They are filled in before the first
// transition is made, because conditions refer to parameters by id.
struct Ids {
    int isInWater, isJumping, isWalking, isBlinking, isDying, isTransitingSuper, isTransitingNormal;
    int isInvincible, isInvincibleEnding, isSwimming, isFading;
};

AnimatorCondition is(int id) {
    return {Mode::IfTrue, id, 0.0f};
}
AnimatorCondition isNot(int id) {
    return {Mode::IfFalse, id, 0.0f};
}

enum class Pose { Resting, Walking, Jumping, Swimming, Floating };
enum class Look { Plain, Blinking, Invincible, InvincibleEnding };

// The state graph is generated by walking these two arrays, so a new enumerator gets no state
// until it is listed here too.
constexpr std::array<Pose, 5> kPoses{Pose::Resting, Pose::Walking, Pose::Jumping, Pose::Swimming,
                                     Pose::Floating};
constexpr std::array<Look, 4> kLooks{Look::Plain, Look::Blinking, Look::Invincible, Look::InvincibleEnding};

// The result becomes part of the state names, so changing a word here renames states, including
// the one spelled out as the default state.
const char* poseName(Pose p) {
    switch (p) {
        case Pose::Resting:
            return "resting";
        case Pose::Walking:
            return "walking";
        case Pose::Jumping:
            return "jumping";
        case Pose::Swimming:
            return "swimming";
        case Pose::Floating:
            return "floating";
    }
    return "";
}

const char* lookSuffix(Look l) {
    switch (l) {
        case Look::Plain:
            return "";
        case Look::Blinking:
            return "_blinking";
        case Look::Invincible:
            return "_invincible";
        case Look::InvincibleEnding:
            return "_invincibleending";
    }
    return "";
}

// Exactly one pose fits any mix of flags. isSwimming overrides the rest, then isJumping decides
// between the airborne and the grounded poses. Water matters only together with isJumping: in
// water and walking without a jump still gives Walking.
std::vector<AnimatorCondition> poseConditions(Pose p, const Ids& id) {
    switch (p) {
        case Pose::Swimming:
            return {is(id.isSwimming)};
        case Pose::Floating:
            return {isNot(id.isSwimming), is(id.isInWater), is(id.isJumping)};
        case Pose::Jumping:
            return {isNot(id.isSwimming), isNot(id.isInWater), is(id.isJumping)};
        case Pose::Walking:
            return {isNot(id.isSwimming), isNot(id.isJumping), is(id.isWalking)};
        case Pose::Resting:
            return {isNot(id.isSwimming), isNot(id.isJumping), isNot(id.isWalking)};
    }
    return {};
}

// Exactly one look fits any mix of flags. Invincibility hides blinking, and isInvincibleEnding
// counts only while isInvincible is set.
std::vector<AnimatorCondition> lookConditions(Look l, const Ids& id) {
    switch (l) {
        case Look::Plain:
            return {isNot(id.isInvincible), isNot(id.isBlinking)};
        case Look::Blinking:
            return {isNot(id.isInvincible), is(id.isBlinking)};
        case Look::Invincible:
            return {is(id.isInvincible), isNot(id.isInvincibleEnding)};
        case Look::InvincibleEnding:
            return {is(id.isInvincible), is(id.isInvincibleEnding)};
    }
    return {};
}

// The plain frames of a pose and their rate.
AnimationClip poseClip(const std::string& sheet, Pose p) {
    AnimationClip clip;
    auto f = [&](const char* frame) { return sheet + ":" + frame; };
    switch (p) {
        case Pose::Resting:
            // Eight frames at 4 a second make a 2 s cycle, with the eyes shut for the last quarter
            // second.
            clip.frames = {f("rest"), f("rest"), f("rest"), f("rest"),
                           f("rest"), f("rest"), f("rest"), f("shut")};
            clip.frameRate = 4.0f;
            break;
        case Pose::Walking:
            clip.frames = {f("walk0"), f("walk1"), f("walk2"), f("walk1")};
            clip.frameRate = 12.0f;
            break;
        case Pose::Jumping:
            clip.frames = {f("jump")};
            clip.frameRate = 10.0f;
            break;
        case Pose::Swimming:
            clip.frames = {f("swim0"), f("swim1"), f("swim2"), f("swim1")};
            clip.frameRate = 10.0f;
            clip.loop = false;
            // Placed at the end of the stroke: 4 frames at 10 a second give 0.4 s. The time is
            // worked out from the frames and rate, so both must be set before it.
            clip.events.push_back({static_cast<float>(clip.frames.size()) / clip.frameRate, "NotSwimming"});
            break;
        case Pose::Floating:
            clip.frames = {f("swim0"), f("swim2")};
            clip.frameRate = 3.0f;
            break;
    }
    return clip;
}

// "player_x_small:walk1" -> "player_x_small:stara_walk1"
std::string starFrame(const std::string& frame, const char* variant) {
    // A name without a colon gets the variant at its front: npos + 1 wraps to 0, so the first part
    // is empty and the second is the whole name.
    auto colon = frame.rfind(':');
    return frame.substr(0, colon + 1) + variant + frame.substr(colon + 1);
}

// The same clip in another look: every frame split in two at twice the rate, so the length
// (and the swim stroke's closing event) stays the same.
AnimationClip inLook(AnimationClip clip, Look look) {
    if (look == Look::Plain) return clip;
    // Slow poses still flicker briskly.
    const int repeat = clip.frameRate < 8.0f ? 3 : 1;
    std::vector<std::string> frames;
    for (const std::string& frame : clip.frames) {
        std::string a = frame;
        std::string b;  // empty: nothing drawn
        if (look == Look::Invincible) {
            a = starFrame(frame, "stara_");
            b = starFrame(frame, "starb_");
        } else if (look == Look::InvincibleEnding) {
            a = starFrame(frame, "stara_");
            b = frame;
        }
        for (int r = 0; r < repeat; ++r) {
            frames.push_back(a);
            frames.push_back(b);
        }
    }
    clip.frames = std::move(frames);
    clip.frameRate *= 2.0f * static_cast<float>(repeat);
    return clip;
}

// A track that ignores the clip time and sets the box of the form being shown. Only the pose
// states carry it: dying, fading, growing and shrinking leave the box as it was last set.
leap::AnimationTrack bodyBox(PlayerBodyBox box) {
    return [box](leap::GameObject& o, float) {
        if (auto* shape = o.getComponent<leap::BoxShape>()) {
            shape->setSize(box.size);
            shape->setOffset(box.offset);
        }
    };
}

std::vector<AnimatorCondition> joined(std::vector<AnimatorCondition> a,
                                      const std::vector<AnimatorCondition>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The one place that spells pose states, used both to add them and to link them, for example
// "player_pirate_super_walking_blinking". The plain look adds no suffix.
std::string leafName(const std::string& family, bool super, Pose p, Look l) {
    return "player_" + family + (super ? "_super_" : "_normal_") + poseName(p) + lookSuffix(l);
}

// Transitions from `from` to every pose and look of a form, each on the full set of its
// conditions, plus whatever must hold in addition.
void toLeaves(AnimatorController& c, const std::string& from, const std::string& family, bool super,
              const Ids& id, const std::vector<AnimatorCondition>& also) {
    for (Pose p : kPoses)
        for (Look l : kLooks) {
            std::string to = leafName(family, super, p, l);
            // A state would otherwise lead to itself, as its own conditions hold while it is
            // showing. Growing and shrinking are not leaves, so nothing is skipped for them.
            if (to == from) continue;
            c.addTransition(from, to, joined(joined(also, poseConditions(p, id)), lookConditions(l, id)));
        }
}

// Adds everything for one skin: 22 states a form (20 poses and looks, dying, fading) plus growing
// and shrinking, 46 in all. No transition leads to another family, so no parameter here can change
// the skin.
void addFamily(AnimatorController& c, int skin, const Ids& id) {
    const std::string family = kFamilies[static_cast<std::size_t>(skin)];
    const std::string small = playerSheet(skin, false);
    const std::string big = playerSheet(skin, true);
    // Each change is named after the form it starts from. The names are made up front because the
    // pose states link to them, while the states themselves are added after the loop.
    const std::string grow = "player_" + family + "_normal_transitingsuper";
    const std::string shrink = "player_" + family + "_super_transitingnormal";

    for (bool super : {false, true}) {
        const std::string& sheet = super ? big : small;
        const PlayerBodyBox box = super ? kSuperBodyBox : kSmallBodyBox;
        const std::string prefix = "player_" + family + (super ? "_super_" : "_normal_");

        AnimationClip dying;
        dying.frames = {sheet + ":die0", sheet + ":die1"};
        dying.frameRate = 6.0f;
        c.addState(prefix + "dying", dying);

        AnimationClip fading;
        fading.frames = {sheet + ":rest"};
        fading.loop = false;
        fading.frameRate = 1.0f;
        // Alpha runs from 1 to 0 over one second, as long as the clip's single frame at 1 frame a
        // second.
        fading.tracks.push_back(
            leap::keyframes({{0.0f, 1.0f}, {1.0f, 0.0f}}, [](leap::GameObject& o, float a) {
                if (auto* r = o.getComponent<leap::SpriteRenderer>()) r->color.a = a;
            }));
        c.addState(prefix + "fading", fading);

        for (Pose p : kPoses)
            for (Look l : kLooks) {
                AnimationClip clip = inLook(poseClip(sheet, p), l);
                clip.tracks.push_back(bodyBox(box));
                c.addState(leafName(family, super, p, l), std::move(clip));
            }
        for (Pose p : kPoses)
            for (Look l : kLooks) {
                const std::string from = leafName(family, super, p, l);
                // The pose and look conditions do not test these flags, so one of these
                // transitions can hold together with a pose change. They are added ahead of the
                // pose changes.
                c.addTransition(from, prefix + "dying", {is(id.isDying)});
                c.addTransition(from, prefix + "fading", {is(id.isFading)});
                if (super)
                    c.addTransition(from, shrink, {is(id.isTransitingNormal)});
                else
                    c.addTransition(from, grow, {is(id.isTransitingSuper)});
                toLeaves(c, from, family, super, id, {});
            }
    }

    AnimationClip growing;
    growing.frames = {small + ":rest", big + ":grow", small + ":rest", big + ":grow", big + ":rest"};
    growing.frameRate = 10.0f;
    c.addState(grow, growing);
    // Death during the change uses the form it started from, here the small one. Fading has no
    // link from here, so it can begin only once a pose state is reached.
    c.addTransition(grow, "player_" + family + "_normal_dying", {is(id.isDying)});
    // Leads to the big form's poses. Some pose and look always fit, so without the extra condition
    // the growing state could be left at once; it has to wait until isTransitingSuper is cleared.
    toLeaves(c, grow, family, true, id, {isNot(id.isTransitingSuper)});

    AnimationClip shrinking;
    shrinking.frames = {big + ":rest", big + ":grow", small + ":rest", big + ":grow", small + ":rest"};
    shrinking.frameRate = 10.0f;
    c.addState(shrink, shrinking);
    c.addTransition(shrink, "player_" + family + "_super_dying", {is(id.isDying)});
    // The mirror of growing: on to the small form's poses once isTransitingNormal is cleared.
    toLeaves(c, shrink, family, false, id, {isNot(id.isTransitingNormal)});
}

}  // namespace

// skin indexes the table directly, so it must be 0 to 5.
std::string playerSheet(int skin, bool super) {
    return std::string("player_") + kSkins[static_cast<std::size_t>(skin)] + (super ? "_big" : "_small");
}

std::shared_ptr<const leap::AnimatorController> makePlayerAnimatorController() {
    auto c = std::make_shared<AnimatorController>();
    Ids id{};
    id.isInWater = c->addBool("isInWater");
    id.isJumping = c->addBool("isJumping");
    id.isWalking = c->addBool("isWalking");
    id.isBlinking = c->addBool("isBlinking");
    id.isDying = c->addBool("isDying");
    id.isTransitingSuper = c->addBool("isTransitingSuper");
    id.isTransitingNormal = c->addBool("isTransitingNormal");
    id.isInvincible = c->addBool("isInvincible");
    id.isInvincibleEnding = c->addBool("isInvincibleEnding");
    id.isSwimming = c->addBool("isSwimming");
    id.isFading = c->addBool("isFading");
    c->addFloat("walkSpeed");
    for (int skin = 0; skin < static_cast<int>(kFamilies.size()); ++skin) addFamily(*c, skin, id);
    // Must match what leafName gives for the first family, small form, resting and plain, because
    // the state is found by the hash of its name.
    c->defaultState = leap::Animator::stringToHash("player_defaultskin_normal_resting");
    return c;
}
