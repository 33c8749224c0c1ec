// Preview set-up without a window: what the emote animator builds and a self-starting preview.
#include <gtest/gtest.h>

#include "app/GameServices.h"
#include "engine/anim/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Image.h"
#include "golfers/Skin.h"
#include "golfers/SkinLoader.h"
#include "kit/Assets.h"
#include "kit/ui/Layout.h"
#include "kit/ui/Widgets.h"
#include "shop/ShopEmoteAnimator.h"
#include "shop/SkinManager.h"
#include "shop/UI3DRenderer.h"
#include "shop/UI3DRendererAutoSetup.h"
#include "shop/UI3DRendererCam.h"
#include "support/TestEngine.h"

using namespace swingshot;

namespace {

// The services are created in the constructor body, after member t has built the engine, and one
// frame runs before a test body starts. Tests use SkinManager::Instance straight after declaring a
// Services, so it must be the first line of a test that needs them.
struct Services {
    testing_support::TestEngine t;
    Services() {
        CreateGameServices(t.scene(), AssetsDir());
        t.Frame();
    }
};

TEST(ShopEmoteAnimator, DressesAFigureInTheSelectedSkinAndStartsItsCelebration) {
    Services s;
    // The skin is chosen before the animator is instantiated, so that the figure it builds can
    // take that choice.
    SkinManager::Instance->SetSkinIndex(2);
    engine::GameObject& animator = ShopEmoteAnimator::Template(3).Instantiate(s.t.scene());
    s.t.Frame(2);
    // Exactly one child is required before children()[0] is read. ASSERT ends the test here, where
    // a plain EXPECT would go on to index an empty list.
    ASSERT_EQ(animator.transform().children().size(), 1u);
    engine::GameObject& figure = animator.transform().children()[0]->gameObject();
    EXPECT_EQ(figure.transform().localPosition(), engine::Vec3(0));
    Skin* skin = figure.GetComponent<Skin>();
    ASSERT_NE(skin, nullptr);
    ASSERT_NE(skin->animator, nullptr);
    // The 3 handed to Template must arrive as State 13 on the figure's animator, so a renumbering
    // of either side shows up here.
    EXPECT_EQ(skin->animator->GetInteger("State"), 13) << "celebrate emote 3";
}

TEST(UI3DRendererAutoSetup, PreviewsItsFigureBeforeTheFirstFrameFacingTheCamera) {
    Services s;
    engine::Transform& top = ui::Canvas(s.t.scene(), "Menu").transform();
    engine::GameObject& o = ui::Rect(top, "Portrait", ui::Place::At(engine::Vec2(0.5f), engine::Vec2(0), engine::Vec2(100)));
    UI3DRenderer& r = o.AddComponent<UI3DRenderer>();
    r.rawImage = &ui::Panel(o, engine::Color::White(), 0);
    r.camTemplate = UI3DRendererCam::DefaultTemplate(engine::Color::White());
    // The counter is static and may already have been raised by other previews in this process.
    // Reading it first lets the checks below compare with first + 1 and RigPosition(first)
    // whatever its value.
    const int first = UI3DRenderer::num;
    UI3DRendererAutoSetup& auto_ = o.AddComponent<UI3DRendererAutoSetup>();
    // Only goToRender is filled in. The ui3DRenderer field is left alone, because the test expects
    // the component to find the renderer on its own object during the next frame.
    auto_.goToRender = ShopEmoteAnimator::Template(0);
    s.t.Frame();
    ASSERT_EQ(auto_.ui3DRenderer, &r);
    ASSERT_NE(r.uiRendCam, nullptr);
    EXPECT_EQ(UI3DRenderer::num, first + 1);
    EXPECT_EQ(r.rawImage->sprite.get(), r.rt.get());
    EXPECT_EQ(r.uiRendCam->transform().position(), UI3DRenderer::RigPosition(first));
    engine::GameObject* figure = r.uiRendCam->figure();
    ASSERT_NE(figure, nullptr);
    // Turned half round: it faces -z, towards the camera in front of it.
    const engine::Vec3 facing = figure->transform().forward();
    EXPECT_NEAR(facing.z, -1.0f, 1e-4f);
    EXPECT_LT(r.uiRendCam->camera()->transform().position().z, figure->transform().position().z);
}

// The two missing parts are tested one after the other. The first call has neither image nor rig
// template; the second has an image, so only the absent template can still make Setup throw.
TEST(UI3DRenderer, RefusesToSetUpWithoutAnImageOrARig) {
    testing_support::TestEngine t;
    UI3DRenderer& r = t.Create("Preview").AddComponent<UI3DRenderer>();
    EXPECT_THROW(r.Setup(ShopEmoteAnimator::Template(0)), std::logic_error);
    engine::Image& image = t.Create("Image").AddComponent<engine::Image>();
    r.rawImage = &image;
    EXPECT_THROW(r.Setup(ShopEmoteAnimator::Template(0)), std::logic_error) << "no rig template";
}

}  // namespace
