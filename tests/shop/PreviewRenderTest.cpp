// Two live previews drawn in a real window (SDL's offscreen driver unless another is chosen): each
// rig's camera sees only its own figure. The picture goes to <build>/shop/previews.png.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "engine/platform/PlatformModule.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Meshes.h"
#include "engine/render/PngFile.h"
#include "engine/render/RenderModule.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Image.h"
#include "kit/ui/Layout.h"
#include "kit/ui/Widgets.h"
#include "shop/UI3DRenderer.h"
#include "shop/UI3DRendererCam.h"
#include "support/TestEngine.h"

using namespace swingshot;
using engine::Color;
using engine::Vec2;
using engine::Vec3;

namespace {

// Shares uses kW as the row length of the captured picture, so window and capture must have the
// same size.
constexpr int kW = 540, kH = 960;
// Shares recognises this colour by fixed bounds around its bytes; change both together.
const Color kBackground = Color::FromBytes(0x20, 0x40, 0xff);

/// A plain post of one colour, drawn unlit so its pixels are exactly that colour.
engine::ObjectTemplate Post(const char* name, Color color) {
    // The lambda keeps the name as a bare pointer, so the text must outlive the template, as a
    // string literal does.
    return engine::ObjectTemplate(name, [name, color](engine::Scene& scene) -> engine::GameObject& {
        engine::GameObject& root = scene.CreateObject(name);
        engine::GameObject& body = scene.CreateObject("Body", root.transform());
        body.transform().SetLocalPosition(Vec3(0, 0.9f, 0));
        body.AddComponent<engine::MeshRenderer>(engine::Meshes::Box(Vec3(0.8f, 1.8f, 0.8f)),
                                                std::make_shared<engine::Material>(engine::ShaderKind::Unlit, color));
        return root;
    });
}

// The directory is declared before the engine that uses it, so it is also destroyed after it. The
// two module pointers own nothing: the engine holds the modules.
struct PreviewRender : ::testing::Test {
    testing_support::TempDir dir;
    testing_support::TestEngine t{1, dir.path()};
    engine::PlatformModule* platform = nullptr;
    engine::RenderModule* render = nullptr;

    void SetUp() override {
        // The final 0 keeps a value already in the environment, which is how another driver can be
        // chosen. It has to be set before the platform module is created.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        engine::WindowSettings ws;
        ws.width = kW;
        ws.height = kH;
        ws.samples = 0;
        ws.vsync = false;
        platform = &t.engine().AddModule(std::make_unique<engine::PlatformModule>(t.engine(), ws));
        // The render module gets its size, buffer swap and context details from the platform
        // module, so that one must be added first.
        engine::RenderSurface s;
        s.drawableSize = [this](int& w, int& h) { platform->DrawableSize(w, h); };
        s.present = [this] { platform->SwapBuffers(); };
        s.gles = platform->gles();
        s.keepAlive = platform->KeepAlive();
        render = &t.engine().AddModule(std::make_unique<engine::RenderModule>(t.engine(), std::move(s)));
    }
    // Builds a preview of 200 × 200, x units to the side of the canvas centre. The image and the
    // camera template are in place on return; the test calls Setup itself with the figure to show.
    UI3DRenderer& Preview(engine::Transform& top, const char* name, float x) {
        engine::GameObject& o = ui::Rect(top, name, ui::Place::At(Vec2(0.5f), Vec2(x, 0), Vec2(200, 200)));
        UI3DRenderer& r = o.AddComponent<UI3DRenderer>();
        r.rawImage = &ui::Panel(o, Color::White(), 0);
        r.camTemplate = UI3DRendererCam::DefaultTemplate(kBackground);
        return r;
    }
    /// Shares of red, green and background pixels in a 200 × 200 square centred at (cx, cy).
    static Vec3 Shares(const std::vector<uint8_t>& px, int cx, int cy) {
        // The loops cover 190 × 190 = 36,100 pixels, which leaves a rim of 5 on each side of a
        // 200-pixel preview out of the count.
        int red = 0, green = 0, background = 0, n = 0;
        for (int y = cy - 95; y < cy + 95; ++y) {
            for (int x = cx - 95; x < cx + 95; ++x, ++n) {
                // Four bytes per pixel, row after row: (140, 480) starts at byte (480 × 540 + 140)
                // × 4 = 1,037,360.
                const uint8_t* p = &px[(static_cast<size_t>(y) * kW + x) * 4];
                red += p[0] > 200 && p[1] < 60 && p[2] < 60;
                green += p[1] > 200 && p[0] < 60 && p[2] < 60;
                // Bounds around kBackground: 0x20 is below 0x30, 0x40 lies between 0x38 and 0x48,
                // 0xff is above 0xf0. A pixel that fits no colour still counts in n, so the shares
                // may add up to less than 1.
                background += p[0] < 0x30 && p[1] > 0x38 && p[1] < 0x48 && p[2] > 0xf0;
            }
        }
        return Vec3(red, green, background) / static_cast<float>(n);
    }
};

TEST_F(PreviewRender, TwoRigsFiveMetresApartEachDrawOnlyTheirOwnFigure) {
    engine::Transform& top = ui::Canvas(t.scene(), "Menu").transform();
    UI3DRenderer& left = Preview(top, "Left", -130);
    UI3DRenderer& right = Preview(top, "Right", 130);
    // The counter is static and may have moved on in an earlier test, so positions are checked
    // relative to it. With first = 0 the cameras stand at x = -100 and -105.
    const int first = UI3DRenderer::num;
    left.Setup(Post("RedPost", Color::FromBytes(255, 0, 0)));
    right.Setup(Post("GreenPost", Color::FromBytes(0, 255, 0)));
    EXPECT_EQ(UI3DRenderer::num, first + 2);
    const Vec3 a = left.uiRendCam->transform().position(), b = right.uiRendCam->transform().position();
    EXPECT_FLOAT_EQ(a.x, -100.0f - 5.0f * static_cast<float>(first));
    EXPECT_FLOAT_EQ(a.x - b.x, 5.0f);
    EXPECT_NE(left.rt, right.rt);

    t.Frame(5);
    // The request takes effect in the frame that follows, so the pixels are read only after one
    // more Frame.
    render->RequestCapture();
    t.Frame();
    const std::vector<uint8_t>& px = render->capturedPixels();
    // Shares indexes the pixels without a bounds check, so a wrong size has to end the test here.
    // The expected size is 540 × 960 × 4 = 2,073,600 bytes.
    ASSERT_EQ(px.size(), static_cast<size_t>(kW) * kH * 4);
    const std::filesystem::path out = std::filesystem::path(SWINGSHOT_BINARY_DIR) / "shop" / "previews.png";
    std::filesystem::create_directories(out.parent_path());
    // Written before the colour checks, so the picture is there to look at when they fail.
    engine::PngFile::Write(out.string(), kW, kH, px);

    // The centres are x = 140 and x = 400, so the counted columns, 45 to 234 and 305 to 494, do
    // not overlap.
    const Vec3 l = Shares(px, kW / 2 - 130, kH / 2), r = Shares(px, kW / 2 + 130, kH / 2);
    EXPECT_GT(l.x, 0.1f) << "the red figure fills part of its preview";
    // Exactly zero: a single green pixel among the 36,100 would fail this.
    EXPECT_EQ(l.y, 0.0f) << "the left preview sees no green";
    EXPECT_GT(r.y, 0.1f);
    EXPECT_EQ(r.x, 0.0f) << "the right preview sees no red";
    EXPECT_GT(l.z, 0.3f) << "behind the figure is the rig's own background";
    EXPECT_GT(r.z, 0.3f);
}

TEST_F(PreviewRender, AStillPreviewStopsDrawingOnceItHasItsPicture) {
    engine::Transform& top = ui::Canvas(t.scene(), "Menu").transform();
    UI3DRenderer& still = Preview(top, "Still", 0);
    still.Setup(Post("RedPost", Color::FromBytes(255, 0, 0)));
    // A still screen is drawn a few times a second: by then the last request has been drawn.
    t.Frame(60);
    render->RequestCapture();
    t.Frame();
    // Covers the captured frame itself, so the red found below can only come from the texture
    // drawn earlier.
    EXPECT_EQ(render->renderer().stats().cameras, 0) << "no camera draws once the still picture is taken";
    const Vec3 s = Shares(render->capturedPixels(), kW / 2, kH / 2);
    EXPECT_GT(s.x, 0.1f) << "the texture keeps the picture";
}

}  // namespace
