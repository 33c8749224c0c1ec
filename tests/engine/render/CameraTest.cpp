/*
 * Places a main camera at known spots and checks where world points land on a 540 x 960 screen.
 * Each point is projected and then unprojected, so the two conversions are held to the same
 * conventions. The end covers a turned camera and one that draws into a texture.
 */
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "support/TestEngine.h"

using namespace engine;

TEST(Camera, ProjectsTheLeftHandedWorldWithoutMirroring) {
    testing_support::TestEngine t;
    Input::State().SetWindowSize(540, 960, 540, 960);
    GameObject& o = t.Create("Camera");
    o.tag = "MainCamera";
    Camera& cam = o.AddComponent<Camera>();
    o.transform().SetPosition({0, 0, -10});
    EXPECT_EQ(Camera::main(), &cam);

    struct Case {
        const char* name;
        Vec3 world;
        int dx, dy;  // sign of the offset from the screen centre
    };
    const Case cases[] = {{"ahead", {0, 0, 0}, 0, 0}, {"right", {2, 0, 0}, 1, 0}, {"left", {-2, 0, 0}, -1, 0},
                          {"up", {0, 2, 0}, 0, 1},     {"down", {0, -2, 0}, 0, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Vec3 s = cam.WorldToScreenPoint(c.world);
        // z carries the distance along the view direction: from z = -10 to the plane z = 0 it is
        // 10, whatever x and y are.
        EXPECT_NEAR(s.z, 10, 1e-4f);
        // Less than half a pixel from the centre (270, 480) counts as centred, which absorbs
        // rounding.
        auto sign = [](float v) { return std::abs(v) < 0.5f ? 0 : (v > 0 ? 1 : -1); };
        EXPECT_EQ(sign(s.x - 270), c.dx);
        EXPECT_EQ(sign(s.y - 480), c.dy);
        // The way back depends on the depth kept in s.z.
        const Vec3 back = cam.ScreenToWorldPoint(s);
        EXPECT_NEAR(glm::distance(back, c.world), 0, 1e-3f);
    }

    // Turned to look along +x, the world's +z is on the camera's left.
    o.transform().SetPosition({0, 0, 0});
    o.transform().SetRotation(LookRotation({1, 0, 0}));
    EXPECT_LT(cam.WorldToScreenPoint({5, 0, 1}).x, 270);

    // A target texture decides the aspect.
    cam.targetTexture = std::make_shared<RenderTexture>(256, 128);
    // 256 / 128 = 2, in place of the window's 540 / 960.
    EXPECT_FLOAT_EQ(cam.aspect(), 2.0f);
    EXPECT_THROW(RenderTexture(256, 256, 8), std::invalid_argument);
}
