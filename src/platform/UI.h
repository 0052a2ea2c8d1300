#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/GameObject.h"
#include "platform/Math.h"

namespace leap {

class Input;
class Scene;

// Screen-space root of a UI hierarchy. Canvas units: referenceSize, origin bottom-left,
// scaled to the window by the front end.
class Canvas : public Component {
public:
    Vec2 referenceSize{1280.0f, 720.0f};
    int sortingOrder = 0;
    // A dialog: while it is up, pointers and the focus reach no button on a lower canvas.
    bool modal = false;
};

// A widget's rectangle: placed at `anchor` (0..1) of its parent rectangle, offset by
// `position`, with `pivot` (0..1) of its own size at that point.
class UIRect : public Component {
public:
    Vec2 anchor{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 position;
    Vec2 size{100.0f, 100.0f};
    // Stretch to fill the parent rectangle (insets by `position` are ignored).
    bool stretch = false;

    void setWidth(float width) { size.x = width; }
    // In canvas units: centre and size.
    Bounds canvasRect() const;
    const Canvas* canvas() const;
};

class Text : public Component {
public:
    enum class Align { Left, Center, Right };
    std::string text;
    float fontSize = 32.0f;  // glyph height in canvas units
    Color color;
    Align align = Align::Center;
    bool enabled = true;
};

class Image : public Component {
public:
    std::string sprite;  // empty: a plain rectangle of the colour
    Color color;
    bool enabled = true;
};

// Press and release from pointers and touches (or scripted input by name).
class Button : public Component {
public:
    bool interactable = true;
    // Reached by the keyboard and gamepad focus; thumb controls of play are not.
    bool navigable = true;
    float hitPadding = 0.0f;  // extra canvas units around the rectangle that still hit
    std::vector<std::function<void()>> onPress;
    std::vector<std::function<void()>> onRelease;
    std::vector<std::function<void()>> onClick;  // released over the button

    bool isPressed() const { return m_pressCount > 0; }
    void press();
    void release(bool click);
    // Clicked by the focus's Accept. Input listeners hear of the keys that moved and pressed
    // the focus, not of this click, so a recording replays it from those keys.
    void focusClick();
    bool hitTest(Vec2 canvasPoint) const;

private:
    friend class UISystem;
    void onHierarchyActiveChanged() override;
    void onDetach() override;
    // A release the listener does not hear of.
    void letGo(bool click);
    int m_pressCount = 0;
};

// Routes pointers to buttons: each pointer holds at most one button; sliding off releases it
// and sliding onto another presses that one (which takes the focus, as a press does), as
// thumbs on a phone expect.
// Keyboards and gamepads move a focus instead: among the navigable buttons on screen, on the
// top-most canvas that has any, the nav keys step to the nearest button that way and Accept
// clicks the focused one. A canvas keeps the button it last had in focus.
class UISystem {
public:
    void process(Scene& scene, const Input& input);
    Button* hitTest(Scene& scene, Vec2 canvasPoint) const;
    void forget(Button* button);

    // The focused button, kept valid: null when no navigable button is on screen.
    Button* focused() const { return m_focus; }
    // Puts the focus on this button (when it can take it, at the next frame's check).
    void setFocus(Button* button);
    // The buttons the focus may go to now.
    std::vector<Button*> focusCandidates(Scene& scene) const;

private:
    int blockingOrder(Scene& scene) const;
    void updateFocus(Scene& scene, const Input& input);

    std::map<std::int64_t, Button*> m_held;
    Button* m_focus = nullptr;
    std::map<const Canvas*, Button*> m_lastFocus;
};

}  // namespace leap
