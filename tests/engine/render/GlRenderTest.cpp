/*
 * Renders small scenes in a real window and judges the engine by the pixels read back, the draw
 * call and triangle counts, and whether a frame was drawn at all. The fixture opens the platform
 * module first and hands its size, swap and keep-alive hooks to the render module; a test then
 * builds objects in the engine's scene and runs frames, directly or through Draw, which requests
 * the capture before the frame. Expected pixel positions are worked out from the window size and a
 * 60° vertical view, with row 0 at the bottom. The plain TEST cases call functions directly and
 * open no window.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

#include "engine/input/Input.h"
#include "engine/platform/PlatformModule.h"
#include "engine/render/Camera.h"
#include "engine/render/DecalProjector.h"
#include "engine/render/GlRendererImpl.h"
#include "engine/render/GrassRenderer.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Meshes.h"
#include "engine/render/RenderModule.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "support/TestEngine.h"

using namespace engine;

namespace {

// The sample positions and pixels-per-metre figures in the tests rest on this size: with a 60°
// vertical view the half height at depth d is 0.577 d, over 150 pixels, and the half width is two
// thirds of that, over 100 pixels.
constexpr int kW = 200, kH = 300;

/// A real window (the offscreen driver unless the caller picked another) with the renderer, drawing
/// a scene built by the test and reading the frame back.
struct GlFixture : ::testing::Test {
    testing_support::TestEngine t;
    PlatformModule* platform = nullptr;
    RenderModule* render = nullptr;

    void SetUp() override { Open(false); }
    void Open(bool gles) {
        // The last argument 0 keeps a value that is already set, so a caller can choose another
        // driver. It has to run before the platform module is built, as SDL picks its video driver
        // when it starts.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        WindowSettings ws;
        ws.preferGles = gles;
        ws.width = kW;
        ws.height = kH;
        ws.samples = 0;
        ws.vsync = false;
        platform = &t.engine().AddModule(std::make_unique<PlatformModule>(t.engine(), ws));
        RenderSurface s;
        s.drawableSize = [this](int& w, int& h) { platform->DrawableSize(w, h); };
        s.present = [this] { platform->SwapBuffers(); };
        s.gles = platform->gles();
        s.keepAlive = platform->KeepAlive();
        render = &t.engine().AddModule(std::make_unique<RenderModule>(t.engine(), std::move(s)));
    }
    // The input state is shared by the whole process and outlives the window, so the size goes
    // back to 540 × 960 and a later test does not inherit 200 × 300.
    void TearDown() override { Input::State().SetWindowSize(540, 960, 540, 960); }

    // Size is the full edge length, so the default reaches 0.5 m either side of pos. The unlit
    // shading returns the colour as given, which lets tests compare pixels without reckoning with
    // light, and each box gets its own material.
    GameObject& Box(Vec3 pos, Color c, Vec3 size = Vec3(1)) {
        GameObject& o = t.Create("Box");
        o.transform().SetPosition(pos);
        o.AddComponent<MeshRenderer>(Meshes::Box(size), std::make_shared<Material>(ShaderKind::Unlit, c));
        return o;
    }
    // Fog is switched off for the whole scene, since it would shift the colours the tests compare.
    // The camera is left at its default pose, looking along +z, so objects at positive z are in
    // front of it until a test moves it.
    Camera& MainCamera(Color background) {
        GameObject& o = t.Create("Camera");
        o.tag = "MainCamera";
        auto& c = o.AddComponent<Camera>();
        c.clearFlags = CameraClear::SolidColor;
        c.backgroundColor = background;
        RenderSettings::Of(t.scene()).fog = false;
        return c;
    }
    /// Draws one frame and returns its pixels (RGBA, bottom row first).
    std::vector<uint8_t> Draw() {
        // A capture request makes the next frame draw even when nothing changed, so the pixels are
        // those of the frame run here and not of an earlier one. The result is a copy, so a test
        // can hold two frames side by side.
        render->RequestCapture();
        t.Frame();
        EXPECT_EQ(render->capturedWidth(), kW);
        EXPECT_EQ(render->capturedHeight(), kH);
        return render->capturedPixels();
    }
    // Four bytes make a pixel and rows count from the bottom: (100, 150) starts at byte (150 × 200
    // + 100) × 4 = 120400. There is no range check, so x must stay below kW and y below kH.
    static Vec4 At(const std::vector<uint8_t>& px, int x, int y) {
        const uint8_t* p = &px[(static_cast<size_t>(y) * kW + x) * 4];
        return Vec4(p[0], p[1], p[2], p[3]) / 255.0f;
    }
    static void ExpectColor(const std::vector<uint8_t>& px, int x, int y, Vec3 rgb, const char* what) {
        const Vec4 c = At(px, x, y);
        EXPECT_NEAR(c.x, rgb.x, 0.06f) << what;
        EXPECT_NEAR(c.y, rgb.y, 0.06f) << what;
        EXPECT_NEAR(c.z, rgb.z, 0.06f) << what;
    }
};

}  // namespace

/// The same checks on an OpenGL ES 3.0 context: the shaders build for both.
struct GlesFixture : GlFixture {
    void SetUp() override { Open(true); }
};

/// Draws a box first unlit, then in each other shading mode in later frames (per pixel and per
/// vertex for lit): a mode's program is built when a mesh first needs it and must then draw from
/// the camera of that frame like the others.
void ExpectEveryShadingModeToDraw(GlFixture& f) {
    f.MainCamera(Color(0, 0, 1));
    GameObject& box = f.Box({0, 0, 5}, Color(1, 0, 0));
    auto px = f.Draw();
    f.ExpectColor(px, kW / 2, kH / 2, {1, 0, 0}, "the unlit box");
    f.ExpectColor(px, 3, 3, {0, 0, 1}, "the background");
    struct Case {
        const char* name;
        ShaderKind kind;
        bool perVertex;
    };
    const Case cases[] = {
        {"lit per pixel", ShaderKind::Lit, false},
        {"lit per vertex", ShaderKind::Lit, true},
        {"water", ShaderKind::Water, false},
        {"tunnel", ShaderKind::Tunnel, false},
    };
    for (const Case& c : cases) {
        box.GetComponent<MeshRenderer>()->material = std::make_shared<Material>(c.kind, Color(1, 0, 0));
        f.render->renderer().lightPerVertex = c.perVertex;
        px = f.Draw();
        const Vec4 centre = GlFixture::At(px, kW / 2, kH / 2);
        // Lit, water and tunnel shading need not return the plain red, so the test asks only for
        // distance from the blue background in red and blue: the background itself scores 0, pure
        // red would score 2.
        EXPECT_GT(std::abs(centre.x - 0.0f) + std::abs(centre.z - 1.0f), 0.3f)
            << c.name << ": the box is drawn where the camera sees it (" << centre.x << ", " << centre.y << ", "
            << centre.z << ")";
        f.ExpectColor(px, 3, 3, {0, 0, 1}, c.name);
    }
}

TEST_F(GlesFixture, TheShadersBuildAndDrawOnOpenGlEs) {
    ASSERT_TRUE(platform->gles());
    EXPECT_NE(render->renderer().DescribeContext().find("OpenGL ES"), std::string::npos);
    ExpectEveryShadingModeToDraw(*this);
}

TEST_F(GlFixture, EveryShadingModeDrawsFromTheFrameItIsFirstNeeded) { ExpectEveryShadingModeToDraw(*this); }

TEST_F(GlFixture, DrawsMeshesWhereTheCameraSeesThemUnmirrored) {
    MainCamera(Color(0, 0, 1));
    Box({0, 0, 5}, Color(1, 0, 0));
    Box({1.5f, 0, 5}, Color(0, 1, 0), Vec3(0.5f));
    Box({0, 1.5f, 5}, Color(1, 1, 0), Vec3(0.5f));
    const auto px = Draw();
    ExpectColor(px, kW / 2, kH / 2, {1, 0, 0}, "the box straight ahead fills the centre");
    ExpectColor(px, 3, 3, {0, 0, 1}, "the background in the corner");
    // Vertical field of view 60°: at 5 m the half height is 2.89 m and the half width 1.92 m.
    const int right = kW / 2 + static_cast<int>(1.5f / 1.92f * kW / 2);
    const int up = kH / 2 + static_cast<int>(1.5f / 2.89f * kH / 2);
    ExpectColor(px, right, kH / 2, {0, 1, 0}, "+x is on the right of the screen");
    ExpectColor(px, kW / 2, up, {1, 1, 0}, "+y is up on the screen");
}

TEST_F(GlFixture, RenderTexturesAndUiImagesShowWhatTheirCameraSees) {
    MainCamera(Color(0, 0, 0));
    // A preview rig far away: its camera draws a magenta box into a 256 × 256 texture.
    Box({100, 0, 8}, Color(1, 0, 1), Vec3(3));
    // The rig stands 100 m to the side, so the main camera does not see its box directly. The box
    // face is 6.5 m away, where half the view is 3.75 m, so its 1.5 m half width fills 40%: pixels
    // 30 to 70 of the 100-pixel image, with the corner left to the cyan background.
    GameObject& rig = t.Create("Preview Camera");
    rig.transform().SetPosition({100, 0, 0});
    auto& pc = rig.AddComponent<Camera>();
    pc.clearFlags = CameraClear::SolidColor;
    pc.backgroundColor = Color(0, 1, 1);
    pc.targetTexture = std::make_shared<RenderTexture>(256, 256, 16);

    GameObject& canvas = t.Create("Canvas");
    auto& cv = canvas.AddComponent<Canvas>();
    // Matching the window size makes one canvas unit one pixel, so the 100 × 100 image anchored at
    // the bottom left covers pixels 0 to 99 both ways.
    cv.referenceResolution = {kW, kH};
    canvas.AddComponent<RectTransform>();
    GameObject& view = t.scene().CreateObject("Preview", canvas.transform());
    auto& r = view.AddComponent<RectTransform>();
    r.SetAnchor({0, 0});
    r.pivot = {0, 0};
    r.sizeDelta = {100, 100};
    view.AddComponent<Image>().sprite = pc.targetTexture;

    GameObject& label = t.scene().CreateObject("Label", canvas.transform());
    auto& lr = label.AddComponent<RectTransform>();
    lr.SetAnchor({0.5f, 1});
    lr.pivot = {0.5f, 1};
    lr.sizeDelta = {200, 60};
    auto& text = label.AddComponent<TextLabel>();
    text.text = "回合1/3";
    text.fontSize = 40;

    const auto px = Draw();
    ExpectColor(px, 50, 50, {1, 0, 1}, "the middle of the preview shows the box");
    ExpectColor(px, 3, 3, {0, 1, 1}, "its corner shows the preview camera's background");
    ExpectColor(px, 150, 150, {0, 0, 0}, "outside the preview the main camera's view");
    int white = 0;
    // The label is 60 high and hangs from the top edge, hence rows 240 to 299. Red and blue alone
    // are enough to count white here: the magenta box would pass as well, but the preview ends at
    // row 99.
    for (int y = kH - 60; y < kH; ++y) {
        for (int x = 0; x < kW; ++x) white += At(px, x, y).x > 0.9f && At(px, x, y).z > 0.9f ? 1 : 0;
    }
    EXPECT_GT(white, 400) << "the label's glyphs are drawn";
}

TEST_F(GlFixture, DecalsPaintRingsOnTheSurfaceBelowThem) {
    Camera& cam = MainCamera(Color(0, 0, 0));
    cam.transform().SetPosition({0, 10, 0});
    cam.transform().SetRotation(LookRotation({0, -1, 0}, {0, 0, 1}));
    GameObject& ground = t.Create("Ground");
    ground.AddComponent<MeshRenderer>(Meshes::Plane({40, 40}), std::make_shared<Material>(ShaderKind::Lit, Color(0.2f, 0.2f, 0.2f)));
    GameObject& proj = t.Create("Ring");
    proj.transform().SetPosition({0, 1, 0});
    proj.transform().SetRotation(LookRotation({0, -1, 0}, {0, 0, 1}));
    auto& d = proj.AddComponent<DecalProjector>();
    d.orthographicSize = 3;
    d.innerRadius = 0.5f;
    d.material->SetColor(Color(1, 0.8f, 0));
    const auto before = Draw();

    // At 10 m with a 60° vertical view, 1 m is 300 / (2 × 5.77) = 26 pixels.
    const int ringX = kW / 2 + static_cast<int>(2.25f * 26);
    // The ring is sampled at x = 100 + 58, which is 2.25 m out and inside the size of 3 m. The
    // outside sample is taken 140 rows below the centre, about 5.4 m away, because sideways the
    // picture ends after 3.8 m. Bare ground of 0.2 grey must stay under 0.35.
    const Vec4 ring = At(before, ringX, kH / 2), hole = At(before, kW / 2, kH / 2), outside = At(before, kW / 2, 10);
    EXPECT_GT(ring.x, 0.5f);
    EXPECT_GT(ring.y, 0.4f);
    EXPECT_LT(ring.z, 0.2f);
    EXPECT_LT(hole.x, 0.35f) << "the inner part of the ring is not painted";
    EXPECT_LT(outside.x, 0.35f);

    d.material->SetColor(Color(1, 0.8f, 0, 0));  // a highlighted ring hides its paint
    const auto after = Draw();
    EXPECT_LT(At(after, ringX, kH / 2).x, 0.35f);
}

TEST_F(GlFixture, GrassBendsAwayFromDisplacementSpheres) {
    // A thin strip of grass seen from the side, so each column of pixels shows the blades there.
    Camera& cam = MainCamera(Color(0, 0, 0));
    cam.transform().SetPosition({0, 0.3f, -3});
    GameObject& patch = t.Create("Grass");
    auto& grass = patch.AddComponent<GrassRenderer>();
    grass.areaSize = {4, 0.3f};
    grass.bladeCount = 4000;
    grass.bladeHeight = 0.5f;
    grass.material->SetColor(Color(0, 1, 0));
    grass.material->SetColor("_BaseColor", Color(0, 1, 0));
    // 1 m at 3 m with a 60° view is 300 / 3.46 = 87 pixels; the band 0.2 to 0.45 m up in the middle.
    auto tallGreen = [&](const std::vector<uint8_t>& px, int x0, int x1) {
        int n = 0;
        // The eye is at 0.3 m, so row 150 is that height and rows 142 to 162 span about 0.2 to
        // 0.45 m; a block 30 pixels wide can count at most 630.
        for (int y = kH / 2 - 8; y < kH / 2 + 13; ++y) {
            for (int x = x0; x < x1; ++x) n += At(px, x, y).y > 0.2f ? 1 : 0;
        }
        return n;
    };
    const auto plain = Draw();
    // The middle block reaches 0.17 m either side of the sphere's centre line; the side block lies
    // about 0.75 to 1.1 m to the left, out of the sphere's reach.
    const int middleBefore = tallGreen(plain, kW / 2 - 15, kW / 2 + 15);
    const int sideBefore = tallGreen(plain, 5, 35);

    const Mat4 sphere = glm::translate(Mat4(1), Vec3(0, 0.3f, 0)) * glm::scale(Mat4(1), Vec3(0.6f));
    grass.material->SetInt("_DisplacementCount", 1);
    grass.material->SetInt("_DisplacementSphereCount", 1);
    grass.material->SetMatrixArray("_DisplacementTransformations", {sphere});
    grass.material->SetMatrixArray("_DisplacementTransformationsInverse", {glm::inverse(sphere)});
    const auto bent = Draw();
    EXPECT_GT(middleBefore, 200);
    EXPECT_LT(tallGreen(bent, kW / 2 - 15, kW / 2 + 15), middleBefore / 2) << "blades under the sphere are pushed down and out";
    EXPECT_NEAR(tallGreen(bent, 5, 35), sideBefore, sideBefore / 10 + 5) << "blades far from it stand as before";
}

TEST_F(GlFixture, TunnelTransparencyFadesTheEffect) {
    MainCamera(Color(0, 0, 0));
    GameObject& tunnel = t.Create("Tunnel");
    auto mat = std::make_shared<Material>(ShaderKind::Tunnel);
    mat->SetColor("_Tint", Color(1, 0, 0));
    mat->SetColor("_Tint1", Color(1, 0.5f, 0));
    tunnel.AddComponent<MeshRenderer>(Meshes::Tunnel(3, 40), mat);
    // Sums red over every fourth pixel each way, 50 × 75 = 3750 samples; both tints have full red,
    // so the sum follows the strength of the effect whichever tint shows.
    auto brightness = [&] {
        const auto px = Draw();
        float sum = 0;
        for (int y = 0; y < kH; y += 4) {
            for (int x = 0; x < kW; x += 4) sum += At(px, x, y).x;
        }
        return sum;
    };
    // The parameter works as opacity in spite of its name: 0 hides the effect, 1 shows it in full.
    mat->SetFloat("_Transparency", 0);
    EXPECT_LT(brightness(), 1.0f);
    mat->SetFloat("_Transparency", 1);
    const float full = brightness();
    mat->SetFloat("_Transparency", 0.5f);
    const float half = brightness();
    EXPECT_GT(full, 100.0f);
    EXPECT_NEAR(half / full, 0.5f, 0.1f);
}

TEST_F(GlFixture, TheSkyIsAGradientFromBelowThroughTheHorizonToTheTop) {
    Camera& cam = MainCamera(Color(0, 0, 0));
    cam.clearFlags = CameraClear::Sky;
    RenderSettings& env = RenderSettings::Of(t.scene());
    env.skyTop = Color(0, 0, 1);
    env.skyHorizon = Color(1, 1, 1);
    env.skyBottom = Color(0, 1, 0);
    const auto px = Draw();
    ExpectColor(px, kW / 2, kH / 2, {1, 1, 1}, "the horizon straight ahead");
    ExpectColor(px, kW / 2, 2, {0, 1, 0}, "30° below the horizon");
    const Vec4 top = At(px, kW / 2, kH - 2);
    EXPECT_LT(top.x, 0.5f) << "30° up the sky has turned towards its top colour";
    EXPECT_GT(top.z, 0.9f);
}

TEST_F(GlFixture, TexturesAreSampledWithTheirOffset) {
    Camera& cam = MainCamera(Color(0, 0, 0));
    cam.transform().SetPosition({0, 5, 0});
    cam.transform().SetRotation(LookRotation({0, -1, 0}, {0, 0, 1}));
    auto tex = std::make_shared<Texture2D>(2, 1);
    tex->SetPixel(0, 0, 255, 0, 0, 255);
    tex->SetPixel(1, 0, 0, 255, 0, 255);
    auto mat = std::make_shared<Material>(ShaderKind::Unlit);
    mat->SetTexture("_MainTex", tex);
    GameObject& quad = t.Create("Quad");
    quad.AddComponent<MeshRenderer>(Meshes::Plane({4, 4}), mat);
    // 1 m at 5 m with a 60° view is 300 / 5.77 = 52 pixels: sample 1 m left and right of the middle,
    // over the two texel centres.
    const int left = kW / 2 - 52, right = kW / 2 + 52;
    auto px = Draw();
    ExpectColor(px, left, kH / 2, {1, 0, 0}, "left half of the texture");
    ExpectColor(px, right, kH / 2, {0, 1, 0}, "right half of the texture");
    // The samples sit at u = 0.25 and 0.75; adding 0.5 gives 0.75 and 1.25, and the second wraps
    // round to 0.25, so the swap also relies on the texture repeating.
    mat->SetTextureOffset("_MainTex", {0.5f, 0});
    px = Draw();
    ExpectColor(px, left, kH / 2, {0, 1, 0}, "shifted by half: the halves swap");
    ExpectColor(px, right, kH / 2, {1, 0, 0}, "shifted by half: the halves swap");
}

// A screen where nothing moves is drawn a few times a second, not every frame; anything that
// moves, a running tween or a capture request draws at once; an idle cap holds even those back.
TEST_F(GlFixture, AStillScreenIsDrawnOnlyWhenSomethingChanges) {
    MainCamera(Color::Black());
    GameObject& box = Box(Vec3(0, 0, 5), Color(1, 0, 0));
    render->stillFramesPerSecond = 5;  // 60 frames a second: one in twelve is due
    const auto drawnOf = [&](int frames) {
        int drawn = 0;
        for (int i = 0; i < frames; ++i) {
            t.Frame();
            drawn += render->lastFrameDrawn() ? 1 : 0;
        }
        return drawn;
    };
    t.Frame();
    EXPECT_TRUE(render->lastFrameDrawn()) << "the first frame";
    EXPECT_EQ(drawnOf(24), 2) << "still: five times a second";
    box.transform().SetPosition(Vec3(0, 0.1f, 5));
    t.Frame();
    EXPECT_TRUE(render->lastFrameDrawn()) << "a move draws at once";
    render->RequestCapture();
    t.Frame();
    EXPECT_TRUE(render->lastFrameDrawn()) << "a capture always draws";
    render->idleFramesPerSecond = 4;
    const auto moving = [&](int frames) {
        int drawn = 0;
        for (int i = 0; i < frames; ++i) {
            // Each step moves the box by 1 cm, so every frame has something new and only the cap
            // can hold it back; 60 frames are one second, which allows 4 draws and one more for
            // where the interval starts.
            box.transform().SetPosition(Vec3(0, 0.01f * static_cast<float>(i), 5));
            t.Frame();
            drawn += render->lastFrameDrawn() ? 1 : 0;
        }
        return drawn;
    };
    EXPECT_LE(moving(60), 5) << "an idle cap of 4 a second holds back a moving screen";
    // Both limits have to be lifted: with the idle cap left at 4, the three frames would still be
    // held back.
    render->idleFramesPerSecond = 0;
    render->stillFramesPerSecond = 0;
    EXPECT_EQ(drawnOf(3), 3) << "0 draws every frame";
}

// At rest only a change is drawn, and every change is: a label's new text (a countdown ticking)
// or an object switched on or off shows at once, while the same text written again, as a script
// does every frame, draws nothing.
TEST_F(GlFixture, AScreenAtRestIsDrawnForEveryChangeAndOnlyThen) {
    MainCamera(Color::Black());
    GameObject& box = Box(Vec3(0, 0, 5), Color(1, 0, 0));
    TextLabel& label = t.Create("Countdown").AddComponent<TextLabel>();
    label.SetText("0:10");
    t.engine().ambientRest().Configure({0.5, 10});
    Input::State().BeginFrame();
    t.Frame(40);
    ASSERT_TRUE(t.engine().ambientRest().resting());
    // The rows run in order on one scene and lean on the state left by the row before: writing
    // 0:09 or switching the box off a second time is no change only because the previous row
    // already did it.
    const struct {
        const char* change;
        std::function<void()> make;
        bool drawn;
    } cases[] = {
        {"nothing", [] {}, false},
        {"a new text", [&] { label.SetText("0:09"); }, true},
        {"the same text again", [&] { label.SetText("0:09"); }, false},
        {"an object switched off", [&] { box.SetActive(false); }, true},
        {"switched off again", [&] { box.SetActive(false); }, false},
        {"switched back on", [&] { box.SetActive(true); }, true},
        {"a move", [&] { box.transform().SetPosition(Vec3(0, 0.1f, 5)); }, true},
    };
    for (const auto& c : cases) {
        c.make();
        t.Frame();
        EXPECT_EQ(render->lastFrameDrawn(), c.drawn) << c.change;
        t.Frame(30);
        EXPECT_FALSE(render->lastFrameDrawn()) << "still after " << c.change;
    }
}

// The check goes by the name alone and needs no context. A name that mentions Mesa is not enough,
// as its hardware drivers carry it too.
TEST(SoftwareDriver, IsToldApartByTheRendererName) {
    const struct {
        const char* name;
        bool software;
    } cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"softpipe", true},
        {"Google SwiftShader", true},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"NVIDIA GeForce RTX 3060/PCIe/SSE2", false},
        {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(GlRenderer::IsSoftwareDriver(c.name), c.software) << c.name;
}

// Density falls as full distance over distance: twice as far gives 0.5, while a hundred times
// would give 0.01 and is raised to the floor. A negative distance counts as near.
TEST(GrassDensity, WholeNearbyThinnerFarAwayDownToAFloor) {
    const struct {
        float distance, density;
    } cases[] = {
        {0, 1}, {gl::kFullGrassDistance, 1}, {gl::kFullGrassDistance * 2, 0.5f},
        {gl::kFullGrassDistance * 100, gl::kFarGrassDensity}, {-1, 1},
    };
    for (const auto& c : cases) EXPECT_FLOAT_EQ(gl::GrassDensity(c.distance), c.density) << "at " << c.distance << " m";
}

TEST_F(GlFixture, AFarGrassPatchDrawsFewerBlades) {
    Camera& cam = MainCamera(Color(0, 0, 0));
    // Keeps the patch at 900 m inside the view, or it would be left out altogether.
    cam.farClipPlane = 1000;
    GameObject& patch = t.Create("Grass");
    auto& grass = patch.AddComponent<GrassRenderer>();
    grass.areaSize = {4, 4};
    grass.bladeCount = 1000;
    // Five triangles make a blade, so 1000 blades show as 5000 in the counts of the last frame.
    // The patch reaches 2 m either side of its centre, which is why 2 is added below to bring its
    // near edge to twice the full distance.
    const auto bladesDrawn = [&](float z) {
        patch.transform().SetPosition({0, -1, z});
        Draw();
        return render->renderer().stats().passes[static_cast<int>(RenderPass::Grass)].triangles / 5;
    };
    EXPECT_EQ(bladesDrawn(5), 1000) << "near: every blade";
    EXPECT_NEAR(bladesDrawn(gl::kFullGrassDistance * 2 + 2), 500, 10) << "twice the full distance: half";
    EXPECT_EQ(bladesDrawn(900), 400) << "far: down to the floor";
}

TEST_F(GlFixture, LightingPerVertexLooksLikeLightingPerPixel) {
    Camera& cam = MainCamera(Color(0, 0, 0));
    cam.transform().SetPosition({0, 0.5f, 0});
    GameObject& ball = t.Create("Ball");
    ball.transform().SetPosition({0, 0, 4});
    ball.AddComponent<MeshRenderer>(Meshes::Sphere(1.2f), std::make_shared<Material>(ShaderKind::Lit, Color(0.9f, 0.4f, 0.2f)));
    render->renderer().lightPerVertex = false;
    const auto perPixel = Draw();
    render->renderer().lightPerVertex = true;
    const auto perVertex = Draw();
    double difference = 0, lit = 0;
    for (int y = 0; y < kH; ++y) {
        for (int x = 0; x < kW; ++x) {
            const Vec4 a = At(perPixel, x, y), b = At(perVertex, x, y);
            lit += a.x + a.y + a.z;
            difference += std::abs(a.x - b.x) + std::abs(a.y - b.y) + std::abs(a.z - b.z);
        }
    }
    EXPECT_GT(lit, 1000.0) << "the ball is drawn and lit";
    EXPECT_GT(difference, 0.0) << "the switch chooses the other program";
    EXPECT_LT(difference / lit, 0.03) << "the two differ only in the interpolation of the diffuse light";
}

TEST_F(GlFixture, ALargeLitPlaneKeepsItsGradientWhenLitPerVertex) {
    // A floor of four corners seen at a grazing angle, as a stage's floor is: its light changes
    // from near to far although its normal is the same everywhere.
    Camera& cam = MainCamera(Color(0, 0, 0));
    cam.transform().SetPosition({0, 1.25f, -6.2f});
    cam.transform().LookAt({0, 0, 2});
    GameObject& floor = t.Create("Floor");
    floor.AddComponent<MeshRenderer>(Meshes::Plane({60, 60}), std::make_shared<Material>(ShaderKind::Lit, Color(0.6f, 0.8f, 0.9f)));
    render->renderer().lightPerVertex = false;
    const auto perPixel = Draw();
    render->renderer().lightPerVertex = true;
    const auto perVertex = Draw();
    // Rows of the middle column from the bottom of the screen up to just under the horizon.
    const int x = kW / 2, top = kH * 2 / 5;
    const Vec4 near = At(perPixel, x, 0), far = At(perPixel, x, top);
    ASSERT_GT(far.x + far.y + far.z, 0.5f) << "the floor reaches the highest row looked at";
    // This gradient gives the loop below its force: one flat shade cannot lie within 0.012 of both
    // ends when they are more than 0.03 apart.
    EXPECT_GT(far.x - near.x, 0.03f) << "lit per pixel, the floor is brighter far away than near";
    for (int y = 0; y <= top; y += 10) {
        const Vec4 a = At(perPixel, x, y), b = At(perVertex, x, y);
        EXPECT_NEAR(a.x, b.x, 0.012f) << "row " << y;
        EXPECT_NEAR(a.y, b.y, 0.012f) << "row " << y;
        EXPECT_NEAR(a.z, b.z, 0.012f) << "row " << y;
    }
}

TEST(OutsideView, OnlyBoxesWhollyBeyondOnePlaneAreLeftOut) {
    // 90° vertical field of view, square screen of 100 px, looking along +z from the origin.
    const Mat4 viewProj = glm::perspectiveLH_NO(90 * kDeg2Rad, 1.0f, 0.5f, 100.0f);
    const Vec2 screen(100, 100);
    // With a 90° view the half width equals the distance, so at 10 m the view spans ±10 m over 100
    // pixels. Each plane is judged by itself: the huge box has its corners outside the view, yet
    // no single plane has all of them beyond it, so it stays. Corners behind the eye must not
    // throw out the box that passes through the near plane.
    const struct {
        const char* name;
        Vec3 lo, hi;
        float margin;
        bool outside;
    } cases[] = {
        {"straight ahead", {-1, -1, 9}, {1, 1, 11}, 0, false},
        {"behind the camera", {-1, -1, -3}, {1, 1, -1}, 0, true},
        {"through the near plane", {-1, -1, -1}, {1, 1, 1}, 0, false},
        {"past the far plane", {-1, -1, 120}, {1, 1, 130}, 0, true},
        {"off to the left", {-30, -1, 9}, {-12, 1, 11}, 0, true},
        {"above", {-1, 20, 9}, {1, 25, 11}, 0, true},
        {"across the left edge", {-15, -1, 10}, {-5, 1, 10}, 0, false},
        {"much larger than the view", {-500, -500, 5}, {500, 500, 6}, 0, false},
        // At 10 m the left edge is at x = -10; a 5 px outline reaches 1 m beyond it.
        {"just past the edge", {-10.8f, -1, 10}, {-10.5f, 1, 10}, 0, true},
        {"just past the edge, its outline in view", {-10.8f, -1, 10}, {-10.5f, 1, 10}, 5, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(gl::OutsideView(viewProj, gl::Bounds{c.lo, c.hi}, screen, c.margin), c.outside) << c.name;
    }
}

TEST_F(GlFixture, MeshesAndGrassOutOfViewAreNotSent) {
    MainCamera(Color(0, 0, 1));
    Box({0, 0, 5}, Color(1, 0, 0));
    Box({0, 0, -5}, Color(0, 1, 0));   // behind
    Box({40, 0, 5}, Color(0, 1, 0));   // far to the right
    GameObject& patch = t.Create("Grass");
    patch.transform().SetPosition({0, -1, -10});
    auto& grass = patch.AddComponent<GrassRenderer>();
    grass.areaSize = {4, 4};
    grass.bladeCount = 100;
    const auto px = Draw();
    ExpectColor(px, kW / 2, kH / 2, {1, 0, 0}, "the box in view is drawn");
    const RenderStats& s = render->renderer().stats();
    // Three boxes exist; one call means the two out of view were dropped before drawing and not
    // merely clipped.
    EXPECT_EQ(s.passes[static_cast<int>(RenderPass::Opaque)].drawCalls, 1);
    EXPECT_EQ(s.passes[static_cast<int>(RenderPass::Grass)].drawCalls, 0);
    patch.transform().SetPosition({0, -1, 6});
    Draw();
    EXPECT_EQ(render->renderer().stats().passes[static_cast<int>(RenderPass::Grass)].drawCalls, 1) << "in view again";
}

TEST_F(GlFixture, ADashedLineDrawsOnlyTheDashesInView) {
    MainCamera(Color(0, 0, 0));
    // Across the middle of the view at 5 m, then 3 km off to the right at the same depth (a shot
    // preview can run that far): only the part in view makes dashes.
    auto& line = t.Create("Line").AddComponent<LineRenderer>();
    line.startWidth = line.endWidth = 0.3f;
    // A period is 0.8 m, so from x = -1 the second dash runs from -0.2 to 0.3 and covers the
    // centre. Dashing the whole 3 km would make about 3750 dashes, thousands of triangles against
    // the limit of 40.
    line.dashLength = 0.5f;
    line.gapLength = 0.3f;
    line.SetPositions({{-1, 0, 5}, {1, 0, 5}, {3000, 0, 5}});
    const auto px = Draw();
    ExpectColor(px, kW / 2, kH / 2, {1, 1, 1}, "a dash across the centre");
    // Half the view is 1.92 m wide at 5 m; from x = -1 to past its edge is about six dashes of
    // two triangles' worth each side.
    const int triangles = render->renderer().stats().passes[static_cast<int>(RenderPass::Effects)].triangles;
    EXPECT_GT(triangles, 0);
    EXPECT_LE(triangles, 40);
}
