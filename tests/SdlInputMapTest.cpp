/*
 * Feeds made-up button, stick and finger events to an InputMap and checks what a leap::Input
 * reports step by step. Events wait in the map until flush hands them over, so a test queues
 * events, flushes, then reads key edges, held keys or pointer events. Where a scene is involved,
 * the map flushes into the engine's own Input and Engine::step carries it on to the buttons. The
 * touch control tests drive TouchControlsPolicy instead: first which events show or hide the
 * on-screen buttons, then how sceneLoaded and apply together thin out a collected DrawList.
 */
#include <gtest/gtest.h>

#include "platform/DrawList.h"
#include "platform/Engine.h"
#include "platform/UI.h"
#include "platform/sdl/InputMap.h"
#include "platform/sdl/ScreenLayout.h"
#include "platform/sdl/TouchControlsPolicy.h"

using leap::Key;
using leap::sdl::DeviceButton;
using leap::sdl::FrontendOptions;
using leap::sdl::InputMap;
using leap::sdl::ScreenLayout;
using leap::sdl::TouchControlsPolicy;

namespace {

// One fixed step's view of the input: what the mapper handed over since the last one.
struct Frames {
    InputMap map;
    leap::Input input;
    // beginFrame comes before flush: it closes the previous step, so the edges read afterwards are
    // just those this flush brought in. With no new events a held key stays held but is no longer
    // "down".
    void next() {
        input.beginFrame();
        map.flush(input);
    }
};

}  // namespace

TEST(SdlInputMap, DesktopButtonsMapToGameActions) {
    // Several buttons may share one action, across keyboard and pad. The pad's A is listed under
    // Up, the action of the up arrow and W, and not under Space.
    const std::pair<DeviceButton, Key> cases[] = {
        {DeviceButton::ArrowLeft, Key::Left},  {DeviceButton::KeyA, Key::Left},
        {DeviceButton::PadLeft, Key::Left},    {DeviceButton::ArrowRight, Key::Right},
        {DeviceButton::KeyD, Key::Right},      {DeviceButton::ArrowUp, Key::Up},
        {DeviceButton::KeyW, Key::Up},         {DeviceButton::KeyS, Key::Down},
        {DeviceButton::Space, Key::Space},     {DeviceButton::PadA, Key::Up},
        {DeviceButton::Escape, Key::Escape},   {DeviceButton::KeyP, Key::Escape},
        {DeviceButton::PadStart, Key::Escape}, {DeviceButton::KeyX, Key::Shoot},
        {DeviceButton::Ctrl, Key::Shoot},      {DeviceButton::PadB, Key::Shoot},
        {DeviceButton::PadX, Key::Shoot},      {DeviceButton::Enter, Key::Enter},
    };
    // The button's number is printed on failure, to tell which row of the table broke.
    for (auto [button, key] : cases) EXPECT_EQ(InputMap::actionFor(button), key) << static_cast<int>(button);
}

TEST(SdlInputMap, MenuActionsComeWithThePlayActions) {
    using Nav = std::optional<Key>;
    // nullopt stands for a button with no menu action. Space, PadStart and KeyX have a play action
    // in the test above but must do nothing in a menu, while Escape and PadB have one of each
    // kind.
    const std::pair<DeviceButton, Nav> cases[] = {
        {DeviceButton::ArrowUp, Key::NavUp},     {DeviceButton::PadUp, Key::NavUp},
        {DeviceButton::StickDown, Key::NavDown}, {DeviceButton::KeyA, Key::NavLeft},
        {DeviceButton::PadRight, Key::NavRight}, {DeviceButton::Enter, Key::Accept},
        {DeviceButton::PadA, Key::Accept},       {DeviceButton::Escape, Key::Back},
        {DeviceButton::PadB, Key::Back},         {DeviceButton::Space, std::nullopt},
        {DeviceButton::PadStart, std::nullopt},  {DeviceButton::KeyX, std::nullopt},
    };
    for (auto [button, nav] : cases)
        EXPECT_EQ(InputMap::navigationFor(button), nav) << static_cast<int>(button);

    // The pad's A jumps and presses the focused button; it never walks the focus up.
    Frames f;
    // One press feeds both tables: actionFor gives Up and navigationFor gives Accept, and both
    // edges arrive in the same step.
    f.map.button(0, DeviceButton::PadA, true);
    f.next();
    EXPECT_TRUE(f.input.getKeyDown(Key::Up));
    EXPECT_TRUE(f.input.getKeyDown(Key::Accept));
    EXPECT_FALSE(f.input.getKey(Key::NavUp));
    // Accept stays held while Enter is, after the pad lets go.
    f.map.button(InputMap::kKeyboard, DeviceButton::Enter, true);
    // Enter goes down before the pad lets go, so Accept has a holder throughout. Up was held by
    // the pad alone and ends here.
    f.map.button(0, DeviceButton::PadA, false);
    f.next();
    EXPECT_TRUE(f.input.getKey(Key::Accept));
    EXPECT_FALSE(f.input.getKey(Key::Up));
}

TEST(SdlInputMap, PressedAndReleasedLastOneStep) {
    Frames f;
    f.map.button(InputMap::kKeyboard, DeviceButton::Space, true);
    f.next();
    EXPECT_TRUE(f.input.getKeyDown(Key::Space));
    EXPECT_TRUE(f.input.getKey(Key::Space));
    // The down edge lasts for one flush; the held state outlives it until the release.
    f.next();  // a display frame with nothing new
    EXPECT_FALSE(f.input.getKeyDown(Key::Space));
    EXPECT_TRUE(f.input.getKey(Key::Space));
    f.map.button(InputMap::kKeyboard, DeviceButton::Space, false);
    f.next();
    EXPECT_TRUE(f.input.getKeyUp(Key::Space));
    EXPECT_FALSE(f.input.getKey(Key::Space));
}

TEST(SdlInputMap, TapBetweenTwoStepsIsNotLost) {
    Frames f;
    f.map.button(InputMap::kKeyboard, DeviceButton::Space, true);
    f.map.button(InputMap::kKeyboard, DeviceButton::Space, false);
    f.map.button(InputMap::kKeyboard, DeviceButton::Space, true);
    // Three changes of one key are queued: down, up, down. This step takes the first and leaves
    // two waiting; taking all three at once would show the key held but lose the release between
    // the presses.
    f.next();
    EXPECT_TRUE(f.input.getKeyDown(Key::Space));
    EXPECT_TRUE(f.input.getKey(Key::Space));
    // The release and the second press each get a step of their own, in order.
    f.next();
    EXPECT_TRUE(f.input.getKeyUp(Key::Space));
    EXPECT_FALSE(f.input.getKey(Key::Space));
    f.next();
    EXPECT_TRUE(f.input.getKeyDown(Key::Space));
    // The fourth step finds the queue empty: the key stays held from the second press and
    // hasPending turns false.
    f.next();
    EXPECT_TRUE(f.input.getKey(Key::Space));
    EXPECT_FALSE(f.map.hasPending());
}

TEST(SdlInputMap, ActionHeldWhileAnyOfItsButtonsIs) {
    Frames f;
    f.map.button(InputMap::kKeyboard, DeviceButton::ArrowLeft, true);
    // The 3 is the pad's device id, the same one removeDevice gets below. Buttons are tracked per
    // device, so Left now has two holders.
    f.map.button(3, DeviceButton::PadLeft, true);
    f.next();
    f.map.button(InputMap::kKeyboard, DeviceButton::ArrowLeft, false);
    // One holder of two has gone, so there must be no release edge either, not just a key that
    // still reads as held.
    f.next();
    EXPECT_TRUE(f.input.getKey(Key::Left));
    EXPECT_FALSE(f.input.getKeyUp(Key::Left));
    // The pad is unplugged while held: the action is let go.
    f.map.removeDevice(3);
    f.next();
    EXPECT_TRUE(f.input.getKeyUp(Key::Left));
}

TEST(SdlInputMap, StickPushesDirectionsWithHysteresis) {
    Frames f;
    // Pressing and letting go have different limits: 0.6 presses, 0.4 still holds, 0.1 lets go. A
    // stick resting near one single limit would otherwise flicker between the two states.
    f.map.stick(0, 0.6f, 0.0f);
    f.next();
    EXPECT_TRUE(f.input.getKeyDown(Key::Right));
    f.map.stick(0, 0.4f, 0.0f);  // drifting back a little keeps it held
    f.next();
    EXPECT_TRUE(f.input.getKey(Key::Right));
    // Right is released and Up pressed by the same call and show in the same step: changes of
    // different actions need not wait for each other, unlike repeated changes of one action.
    f.map.stick(0, 0.1f, -0.9f);  // pads report up as negative
    f.next();
    EXPECT_TRUE(f.input.getKeyUp(Key::Right));
    EXPECT_TRUE(f.input.getKeyDown(Key::Up));
}

TEST(SdlInputMap, FocusLossLetsGoOfKeysAndFingers) {
    Frames f;
    f.map.button(InputMap::kKeyboard, DeviceButton::ArrowRight, true);
    // The finger is put down and flushed before the focus loss, so its Down event belongs to an
    // earlier step and the single event counted below can be only the Up.
    f.map.pointerDown(InputMap::touchPointerId(1, 5), {100, 100});
    f.next();
    f.map.releaseAll();
    f.next();
    EXPECT_TRUE(f.input.getKeyUp(Key::Right));
    // ASSERT rather than EXPECT, since the next line indexes the list.
    ASSERT_EQ(f.input.pointerEvents().size(), 1u);
    EXPECT_EQ(f.input.pointerEvents()[0].kind, leap::Input::PointerEvent::Kind::Up);
}

TEST(SdlInputMap, EveryFingerIsItsOwnPointer) {
    // The id must depend on both numbers: a and b share the first, a and c the second. An id made
    // from the finger alone would mix up two touch surfaces.
    auto a = InputMap::touchPointerId(1, 0), b = InputMap::touchPointerId(1, 1),
         c = InputMap::touchPointerId(2, 0);
    EXPECT_NE(a, b);
    EXPECT_NE(a, c);
    for (auto id : {a, b, c}) EXPECT_NE(id, InputMap::kMousePointer);
}

// Holding right with one thumb while the other presses jump, from touch events in window
// pixels to the game's buttons.
TEST(SdlInputMap, TwoTouchesHoldTwoButtonsAtOnce) {
    leap::Engine engine;
    // Filled in by the scene loader below, which has run by the time loadSceneNow returns; the
    // pointers lead into that scene.
    leap::Button* buttons[2] = {};
    engine.loadSceneNow("t", [&](leap::Scene& s) {
        auto& canvas = s.createObject("Canvas");
        canvas.addComponent<leap::Canvas>();
        canvas.addComponent<leap::UIRect>().stretch = true;
        const std::pair<const char*, leap::Vec2> at[] = {{"RightButton", {200, 100}},
                                                         {"JumpButton", {1150, 100}}};
        for (int i = 0; i < 2; ++i) {
            auto& o = s.createObject(at[i].first, &canvas);
            auto& rect = o.addComponent<leap::UIRect>();
            // Anchored to the canvas's lower left corner, so the positions in the table are canvas
            // units counted from there, the same units the touches use.
            rect.anchor = {0, 0};
            rect.position = at[i].second;
            rect.size = {140, 140};
            buttons[i] = &o.addComponent<leap::Button>();
        }
    });
    // A 1920x1080 window: the canvas fills the letterboxed picture.
    ScreenLayout layout = ScreenLayout::compute(1920, 1080, 14.0f, 16.0f / 9.0f);
    // Turns a canvas point into window pixels, the reverse of windowToCanvas. Canvas y runs up and
    // window y down, hence the 1 minus. For a picture of 1920 by 1080 at the origin, canvas (200,
    // 100) becomes (300, 930).
    auto touch = [&](leap::Vec2 canvas) {
        return leap::Vec2{layout.game.x + canvas.x / 1280.0f * layout.game.w,
                          layout.game.y + (1.0f - canvas.y / 720.0f) * layout.game.h};
    };
    InputMap map;
    const auto thumbA = InputMap::touchPointerId(7, 0), thumbB = InputMap::touchPointerId(7, 1);
    map.pointerDown(thumbA, layout.windowToCanvas(touch({200, 100}), {1280, 720}));
    // Flushing comes before step, so the step already sees the touch. The first thumb gets a step
    // of its own and is therefore already holding when the second lands.
    map.flush(engine.input());
    engine.step();
    map.pointerDown(thumbB, layout.windowToCanvas(touch({1150, 110}), {1280, 720}));
    map.flush(engine.input());
    engine.step();
    EXPECT_TRUE(buttons[0]->isPressed());
    EXPECT_TRUE(buttons[1]->isPressed());
    // Lifting names one pointer id, so it may free just the button that this pointer holds.
    map.pointerUp(thumbB, layout.windowToCanvas(touch({1150, 110}), {1280, 720}));
    map.flush(engine.input());
    engine.step();
    EXPECT_TRUE(buttons[0]->isPressed());
    EXPECT_FALSE(buttons[1]->isPressed());
}

TEST(SdlTouchControls, ShownOnTouchHiddenByKeysUnlessForced) {
    using Mode = FrontendOptions::TouchControls;
    struct Case {
        Mode mode;
        bool touchScreen;
        const char* events;  // t: a touch, k: a key or pad button
        bool visible;
    };
    // On and Off settle the answer whatever happens. Auto starts from whether there is a touch
    // screen and then follows the latest event: "kt" on a touch screen hides the controls at k and
    // shows them again at t.
    const Case cases[] = {
        {Mode::Auto, true, "", true},   {Mode::Auto, false, "", false}, {Mode::Auto, true, "k", false},
        {Mode::Auto, false, "t", true}, {Mode::Auto, true, "kt", true}, {Mode::On, false, "k", true},
        {Mode::Off, true, "t", false},
    };
    for (const Case& c : cases) {
        TouchControlsPolicy p(c.mode, c.touchScreen);
        // Replays the events in order; a character other than t counts as a key or pad button.
        for (const char* e = c.events; *e; ++e) *e == 't' ? p.touchUsed() : p.keyboardOrPadUsed();
        EXPECT_EQ(p.visible(), c.visible)
            << static_cast<int>(c.mode) << " " << c.touchScreen << " " << c.events;
    }
}

// The buttons are found once, as the scene loads: one switched off then and on later is
// hidden as well, and a new scene's buttons replace the old ones.
TEST(SdlTouchControls, HiddenButtonsLeaveThePictureButKeepWorking) {
    leap::Engine engine;
    leap::Button* jump = nullptr;
    leap::GameObject* shoot = nullptr;
    engine.loadSceneNow("t", [&](leap::Scene& s) {
        auto& canvas = s.createObject("Canvas");
        canvas.addComponent<leap::Canvas>();
        canvas.addComponent<leap::UIRect>().stretch = true;
        // Each object gets an Image, so each active one adds one widget to the draw list.
        auto add = [&](const char* name, leap::GameObject* parent) -> leap::GameObject& {
            auto& o = s.createObject(name, parent);
            o.addComponent<leap::UIRect>().size = {100, 100};
            o.addComponent<leap::Image>();
            return o;
        };
        auto& button = add("JumpButton", &canvas);
        jump = &button.addComponent<leap::Button>();
        add("Icon", &button);  // drawn on the button: goes with it
        add("Score", &canvas);
        shoot = &add("ShootButton", &canvas);
        // Switched off before sceneLoaded sees the scene, so the policy has to find inactive
        // buttons too.
        shoot->setActive(false);
    });
    TouchControlsPolicy policy(FrontendOptions::TouchControls::Off, true);
    policy.sceneLoaded(engine.scene());
    shoot->setActive(true);
    leap::DrawList list = leap::DrawList::collect(engine);
    // JumpButton, Icon, Score and ShootButton; the canvas has no Image in this scene. Checking the
    // count before apply proves there was something to remove.
    ASSERT_EQ(list.widgets.size(), 4u);
    policy.apply(list);
    ASSERT_EQ(list.widgets.size(), 1u);
    EXPECT_EQ(list.widgets[0].id, engine.scene().find("Score")->serial());

    // The middle of the 1280x720 canvas, where the button sits. The policy thins the draw list and
    // leaves the scene alone, so a hidden button still takes the press.
    engine.input().pointerDown(1, {640, 360});
    engine.step();
    EXPECT_TRUE(jump->isPressed());

    engine.loadSceneNow("u", [&](leap::Scene& s) {
        auto& canvas = s.createObject("Canvas");
        canvas.addComponent<leap::Canvas>();
        canvas.addComponent<leap::UIRect>().stretch = true;
        auto& left = s.createObject("LeftButton", &canvas);
        left.addComponent<leap::UIRect>().size = {100, 100};
        left.addComponent<leap::Image>();
        // This time the canvas itself draws. It must stay when its child LeftButton goes: hiding
        // passes down to children, as with Icon, and not up to the parent.
        canvas.addComponent<leap::Image>();
    });
    // Has to be called again after each load, since the policy keeps the buttons it found in the
    // last scene it was shown.
    policy.sceneLoaded(engine.scene());
    leap::DrawList next = leap::DrawList::collect(engine);
    ASSERT_EQ(next.widgets.size(), 2u);
    policy.apply(next);
    ASSERT_EQ(next.widgets.size(), 1u);
    EXPECT_EQ(next.widgets[0].id, engine.scene().find("Canvas")->serial());
}

TEST(SdlInputMap, ReboundKeysSendTheirActionAndACaptureTakesTheNextPress) {
    Frames f;
    leap::KeyBindings b = leap::KeyBindings::desktopDefaults();
    // "Up" and "W" are names of keys here, not actions. With both cleared, the arrow pressed below
    // must send nothing.
    b.clear("Up");
    b.clear("W");
    // One key can carry a play action and a menu action together, and both edges come from one
    // press.
    b.setRole("K", {Key::Up, Key::NavUp});
    f.map.setBindings(b);
    f.map.button(InputMap::kKeyboard, DeviceButton::ArrowUp, true);
    f.next();
    EXPECT_FALSE(f.input.getKey(Key::Up));
    f.map.button(InputMap::kKeyboard, "K", true);
    f.next();
    EXPECT_TRUE(f.input.getKeyDown(Key::Up));
    EXPECT_TRUE(f.input.getKeyDown(Key::NavUp));
    f.map.button(InputMap::kKeyboard, "K", false);
    f.next();
    EXPECT_TRUE(f.input.getKeyUp(Key::Up));

    // Captured: the press goes to the game by name and sends nothing, nor does its release.
    f.input.beginCapture();
    // Both sides must know of the capture: the Input waits for a name, and the map withholds the
    // action and passes the name on at the next flush.
    f.map.setCapturing(true);
    f.map.button(InputMap::kKeyboard, DeviceButton::Escape, true);
    f.next();
    EXPECT_FALSE(f.input.getKey(Key::Escape));
    EXPECT_FALSE(f.input.capturing());
    EXPECT_EQ(f.input.takeCaptured(), "Escape");
    // The capture is over by now, yet this release belongs to the captured press, so it must not
    // surface as a key up without a key down.
    f.map.button(InputMap::kKeyboard, DeviceButton::Escape, false);
    f.next();
    EXPECT_FALSE(f.input.getKeyUp(Key::Escape));
    // The capture over, the key is itself again.
    f.map.button(InputMap::kKeyboard, DeviceButton::Escape, true);
    // setCapturing(false) was not called: the one captured press ended the capture in the map as
    // well.
    f.next();
    EXPECT_TRUE(f.input.getKeyDown(Key::Escape));
}
