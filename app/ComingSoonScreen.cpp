/*
 * Fills scene names whose own screens are still to come with a simple placeholder the player can
 * leave again. RegisterComingSoonScreens gives the engine one build callback per row of the table,
 * and BuildComingSoonScreen lays out the canvas from that row. The way out is the main menu or,
 * where the row offers it, a match in the game scene.
 */
#include "app/ComingSoonScreen.h"

#include "app/SceneTransitions.h"
#include "engine/core/Log.h"
#include "engine/loop/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "kit/SceneNames.h"
#include "kit/ui/Layout.h"
#include "kit/ui/Widgets.h"

namespace swingshot {

namespace {
using engine::Vec2;
using ui::Place;
using namespace ui::Palette;

constexpr ComingSoonScreenInfo kScreens[] = {
    {scenes::kMatchmaking, "MATCHMAKING", true, true},
    {scenes::kPrivateRoom, "PRIVATE ROOM", true, false},
    {scenes::kShop, "SHOP", true, false},
    {scenes::kConnection, "CONNECTING", true, false},
};
}  // namespace

void BuildComingSoonScreen(engine::Scene& scene, const ComingSoonScreenInfo& info) {
    engine::Log::Info(std::string("coming soon: ") + info.sceneName);
    engine::Transform& top = ui::Canvas(scene, "ComingSoon").transform();
    ui::Panel(ui::Fill(top, "Background"), engine::Color::FromBytes(0x25, 0x4f, 0xa8), 0);
    ui::Text(ui::Rect(top, "Title", Place::At(Vec2(0.5f, 1), Vec2(0, -120), Vec2(500, 80), Vec2(0.5f, 1))), info.title, 56,
             kWhite);
    engine::GameObject& face =
        ui::Card(top, "Notice", Place::At(Vec2(0.5f), Vec2(0, 60), Vec2(440, 300)), "COMING SOON", ui::kGoldButton, 46);
    ui::Text(ui::Rect(face.transform(), "Message", Place::At(Vec2(0.5f), Vec2(0, -30), Vec2(380, 120))),
             "This screen is on its way.", 26, kWhite);

    // Copied into a local because the click handler can run long after this call has returned,
    // when the reference `info` may no longer be valid.
    const bool fades = info.backFades;
    ui::ChunkyButton(top, "BackButton", Vec2(0.5f, 0), Vec2(0, 140), Vec2(280, 96), "BACK", ui::kRedButton)
        .onClick.Subscribe([fades] {
            if (fades) {
                SceneTransitions::Instance().DefaultTransition(scenes::kMainMenu);
            } else {
                engine::Engine::Current().scenes().LoadScene(scenes::kMainMenu);
            }
        });
    // Sits 130 units above Back, more than either button's height, so the two do not overlap.
    if (info.offersBotMatch) {
        ui::ChunkyButton(top, "BotMatchButton", Vec2(0.5f, 0), Vec2(0, 270), Vec2(340, 104), "PLAY VS BOTS",
                         ui::kGreenButton)
            .onClick.Subscribe([] { SceneTransitions::Instance().DefaultTransition(scenes::kGame); });
    }
}

void RegisterComingSoonScreens(engine::Engine& engine) {
    for (const ComingSoonScreenInfo& info : kScreens) {
        // The callback holds its own copy of the row, so it does not depend on the loop's
        // reference when the scene is built.
        engine.scenes().Register(info.sceneName, [info](engine::Scene& scene) { BuildComingSoonScreen(scene, info); });
    }
}

}  // namespace swingshot
