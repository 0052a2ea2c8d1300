#pragma once

#include "platform/GameObject.h"
#include "platform/Math.h"

namespace leap {

// Orthographic camera looking at its object's position. Viewport coordinates run 0..1 from
// the bottom-left corner of the view.
class Camera : public Component {
public:
    float orthographicSize = 7.0f;  // half the view's height in world units
    float aspect = 16.0f / 9.0f;    // width over height
    bool isMain = true;
    bool enabled = true;
    Color background{0.36f, 0.58f, 0.99f, 1.0f};

    float viewHeight() const { return orthographicSize * 2.0f; }
    float viewWidth() const { return viewHeight() * aspect; }
    Bounds view() const;
    Vec3 viewportToWorldPoint(Vec3 viewport) const;
    Vec3 worldToViewportPoint(Vec3 world) const;

private:
    void onAttach() override;
    void onDetach() override;
};

}  // namespace leap
