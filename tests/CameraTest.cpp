/*
 * Checks that an orthographic camera converts between viewport fractions and world positions, and
 * stops being the main camera when inactive.
 */
#include <gtest/gtest.h>

#include "platform/Camera.h"
#include "platform/Engine.h"

TEST(Camera, ViewportAndWorldConvertBothWays) {
    leap::Engine engine;
    auto& o = engine.scene().createObject("Main Camera");
    o.setPosition({20.0f, 7.0f, -10.0f});
    auto& cam = o.addComponent<leap::Camera>();
    cam.orthographicSize = 7.0f;
    cam.aspect = 2.0f;
    EXPECT_EQ(engine.mainCamera(), &cam);

    // Half height 7 times aspect 2 gives half width 14, so x runs from 6 to 34 and y from 0 to 14.
    leap::Vec3 bottomLeft = cam.viewportToWorldPoint({0, 0, 0});
    EXPECT_FLOAT_EQ(bottomLeft.x, 6.0f);
    EXPECT_FLOAT_EQ(bottomLeft.y, 0.0f);
    leap::Vec3 right = cam.viewportToWorldPoint({1, 0, 0});
    EXPECT_FLOAT_EQ(right.x, 34.0f);
    leap::Vec3 back = cam.worldToViewportPoint({27.0f, 10.5f});
    EXPECT_FLOAT_EQ(back.x, 0.75f);
    EXPECT_FLOAT_EQ(back.y, 0.75f);

    o.setActive(false);
    EXPECT_EQ(engine.mainCamera(), nullptr) << "an inactive camera is not the main one";
}
