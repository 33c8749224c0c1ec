/*
 * Builds the game-over scene in code: a camera, light and tunnel in the world, and a canvas of
 * titles, counters, cards and buttons. The builders store pointers to what they make in one
 * GameOverUI, which is how it reaches those objects later. The wallet, titles and buttons need no
 * match data, while the cards and results are built after the roster has been checked. Among the
 * canvas children a later sibling draws on top, so the last steps reorder them.
 */
#include "app/GameOverScreen.h"

#include <memory>

#include "app/GameOverRehearsal.h"
#include "app/GameServices.h"
#include "app/SceneTransitions.h"
#include "course/AutoDestroy.h"
#include "course/EffectTemplates.h"
#include "course/EffectsManager.h"
#include "course/TunnelShader.h"
#include "engine/core/Log.h"
#include "engine/loop/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Meshes.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextLabel.h"
#include "kit/Assets.h"
#include "kit/GameInfo.h"
#include "kit/Pulse.h"
#include "kit/SceneNames.h"
#include "kit/ui/Counter.h"
#include "kit/ui/Layout.h"
#include "kit/ui/Widgets.h"
#include "match/GameOverEffect.h"
#include "match/GameOverStage.h"
#include "match/GameOverUI.h"
#include "progression/Trophy.h"

namespace swingshot {

namespace {
using engine::Color;
using engine::GameObject;
using engine::Transform;
using engine::Vec2;
using engine::Vec3;
using ui::Place;
using namespace ui::Palette;

// The stage: the camera looks down +z through the tunnel at the two golfers.
constexpr Vec3 kCameraAt(0, 0.45f, -8.6f);
// Passed to GameOverStage as golferX, in world units; the cards' x offsets in BuildSides are
// canvas units and have to be adjusted separately.
constexpr float kGolferX = 1.0f;
constexpr float kRevealDelay = 1.2f;  // seconds from the screen opening to the outcome

void BuildCamera(engine::Scene& scene) {
    GameObject& cam = scene.CreateObject("Main Camera");
    cam.tag = "MainCamera";
    cam.transform().SetPosition(kCameraAt);
    // The target shares the camera's x and its height of 0.45, so the view is level and runs
    // straight along +z. Change the heights together, or the view tilts away from the tunnel's
    // axis.
    cam.transform().LookAt(Vec3(0, 0.45f, 0));
    engine::Camera& camera = cam.AddComponent<engine::Camera>();
    camera.fieldOfView = 50;
    camera.clearFlags = engine::CameraClear::SolidColor;
    camera.backgroundColor = Color::FromBytes(0x25, 0x4f, 0xa8);
    GameObject& sun = scene.CreateObject("Sun");
    sun.transform().SetEulerAngles(Vec3(35, 20, 0));
    sun.AddComponent<engine::Light>().intensity = 1.1f;
}

TunnelShader& BuildTunnel(engine::Scene& scene) {
    GameObject& o = scene.CreateObject("Tunnel");
    // Placed on the camera's axis and 2.4 units behind it (-11.0 against -8.6), so the tunnel's
    // origin is out of view.
    o.transform().SetPosition(Vec3(0, 0.45f, -11.0f));
    // A new material for each build, so values set on it do not carry over to the next visit to
    // this screen.
    auto material = std::make_shared<engine::Material>(engine::ShaderKind::Tunnel);
    material->SetFloat("_Transparency", 0.0f);
    o.AddComponent<engine::MeshRenderer>(engine::Meshes::Tunnel(5.0f, 40.0f), material);
    TunnelShader& tunnel = o.AddComponent<TunnelShader>();
    tunnel.color1 = kSun;
    tunnel.color2 = Color::FromBytes(0xff, 0x8a, 0x3d);
    return tunnel;
}

void BuildBurstEffect(engine::Scene& scene) {
    GameOverEffect& effect = scene.CreateObject("GameOverEffect").AddComponent<GameOverEffect>();
    // The lambda is a recipe for one burst. It captures nothing and works on the scene passed to
    // it, so the template does not depend on locals of this function.
    effect.effectTemplate = engine::ObjectTemplate("GameOverBurst", [](engine::Scene& s) -> GameObject& {
        GameObject& o = s.CreateObject("GameOverBurst");
        auto& p = o.AddComponent<engine::ParticleSystem>();
        p.duration = 0.1f;
        p.startLifetimeMin = 0.8f;
        p.startLifetimeMax = 1.3f;
        p.startSpeedMin = 2.5f;
        p.startSpeedMax = 4.5f;
        p.startSizeMin = 0.08f;
        p.startSizeMax = 0.16f;
        p.gravityModifier = 0.25f;
        p.damping = 0.9f;
        p.burstCount = 40;
        p.look = engine::ParticleLook::Flake;
        // Must outlast the flakes: emission lasts 0.1 and the longest life is 1.3, so the last one
        // is gone by 1.4 and the object goes at 1.6. Raise this along with duration or
        // startLifetimeMax, or flakes vanish in mid-air.
        o.AddComponent<AutoDestroy>().lifetime = 1.6f;
        return o;
    });
}

/// The title for each outcome, in the same place; only the outcome's own is shown.
void BuildTitles(Transform& top, GameOverUI& screen) {
    const Place at = Place::At(Vec2(0.5f, 1), Vec2(0, -150), Vec2(500, 90));
    GameObject& won = ui::Rect(top, "YouWonText", at);
    ui::Text(won, "YOU WON!", 72, kSun);
    // The winning title starts at zero size, so activating it is not enough to make it visible; it
    // also has to be scaled up, which is why youWonText keeps a pointer to it. The other two
    // titles stay at full size.
    won.transform().SetLocalScale(Vec3(0));
    screen.youWonText = &won;
    screen.enableOnLocalWin.push_back(&won);
    GameObject& lost = ui::Rect(top, "YouLostText", at);
    ui::Text(lost, "YOU LOST", 68, kCoral);
    screen.enableOnOpponentWin.push_back(&lost);
    GameObject& draw = ui::Rect(top, "DrawText", at);
    ui::Text(draw, "DRAW", 68, kWhite);
    screen.enableOnDraw.push_back(&draw);
    // Hidden from the start too, so a screen that cannot tell the result shows none of them.
    for (GameObject* title : {&won, &lost, &draw}) title->SetActive(false);

    GameObject& stake = ui::Rect(top, "Stake", Place::At(Vec2(0.5f, 1), Vec2(0, -222), Vec2(200, 52)));
    ui::Panel(stake, kNavyGlass, 26);
    ui::Icon(stake.transform(), "StakeIcon", Place::At(Vec2(0, 0.5f), Vec2(30, 0), Vec2(40, 40)), "★", kSun, kNavy);
    GameObject& stakeText = ui::Rect(stake.transform(), "AddedTrophies", Place::At(Vec2(0.5f), Vec2(20, 0), Vec2(140, 48)));
    // A starting text; the label is kept in addedTrophiesText so the stake can be written later.
    screen.addedTrophiesText = &ui::Text(stakeText, "+0", 34, kWhite);
}

void BuildWallet(Transform& top, GameOverUI& screen) {
    // Coins and keys mirror each other: each hangs from its own top corner, 14 in from the side
    // and 16 down.
    screen.coinCounter = &ui::Counter::Build(top, "Coins", Place::At(Vec2(0, 1), Vec2(14, -16), Vec2(160, 50), Vec2(0, 1)),
                                             ui::CounterLook::Coins());
    screen.keyCounter = &ui::Counter::Build(top, "Keys", Place::At(Vec2(1, 1), Vec2(-14, -16), Vec2(120, 50), Vec2(1, 1)),
                                            ui::CounterLook::Keys());
}

// What differs between the two cards. x is the offset from the canvas centre, negative for the
// left side.
struct SideLook {
    const char* name;
    float x;
    ui::ButtonColors colors;
};

/// One golfer's card under its figure: nickname, trophies, score.
GameObject& BuildSide(Transform& top, const SideLook& look, const PlayerInfo& player, ui::Counter*& trophies,
                      engine::TextLabel*& score) {
    GameObject& face = ui::Card(top, look.name, Place::At(Vec2(0.5f), Vec2(look.x, -80), Vec2(200, 180)), player.nickName,
                                look.colors, 30);
    // trophies and score are references to the caller's pointers, so assigning them here fills the
    // GameOverUI fields directly.
    trophies = &ui::Counter::Build(face.transform(), "Trophies", Place::At(Vec2(0.5f), Vec2(0, -2), Vec2(140, 46)),
                                   ui::CounterLook::Trophies());
    // Shows the count the roster holds at build time, before any change from this match is played
    // on the counter.
    trophies->ShowValue(player.numTrophies);
    // The card bumps as the won trophies land on its counter.
    Pulse& pulse = face.AddComponent<Pulse>();
    // The curve starts and ends at 1.0, so the card returns to its normal size after peaking at
    // 1.12. An end value other than 1.0 would leave it resized.
    pulse.pulseCurve = engine::AnimationCurve{{0.0f, 1.0f}, {0.4f, 1.12f}, {1.0f, 1.0f}};
    pulse.frames = 18;
    GameObject& scoreRow = ui::Rect(face.transform(), "Score", Place::At(Vec2(0.5f, 0), Vec2(0, 28), Vec2(180, 40)));
    ui::Text(ui::Rect(scoreRow.transform(), "Caption", Place::At(Vec2(0, 0.5f), Vec2(45, 0), Vec2(90, 36))), "SCORE", 20,
             kWhite);
    // The roster's score is not read here; the label starts at "0" and is handed back for later
    // updates.
    score = &ui::Text(ui::Rect(scoreRow.transform(), "Value", Place::At(Vec2(1, 0.5f), Vec2(-45, 0), Vec2(90, 36))), "0",
                      28, kSun);
    // The card is the lip object, the face's parent: scaling it scales the whole card.
    return face.transform().parent()->gameObject();
}

/// Both sides; returns the "VS" badge between the cards, which draws over a grown card.
GameObject& BuildSides(engine::Scene& scene, Transform& top, GameOverUI& screen) {
    // Both pointers are dereferenced unchecked: BuildGameOverScreen calls this after it has found
    // a local player and a first opponent. Further opponents are not shown.
    const PlayerInfo& local = *GameInfo::GetLocalPlayerInfo();
    const PlayerInfo& opponent = *GameInfo::GetOpponentPlayerInfo(0);
    // Building the card also sets the trophy counter and score label passed in; the returned lip
    // object goes into the list of things to scale. The opponent's side works the same way.
    screen.localScaleGOs = {
        &BuildSide(top, {"LocalSide", -135, ui::kBlueButton}, local, screen.localTrophyCount, screen.localScoreText)};
    screen.opponentScaleGOs = {&BuildSide(top, {"OpponentSide", 135, ui::kRedButton}, opponent,
                                          screen.opponentTrophyCount, screen.opponentScoreText)};
    GameOverStage& stage = scene.CreateObject("Stage").AddComponent<GameOverStage>();
    stage.screen = &screen;
    stage.golferX = kGolferX;
    // The cards are 200 wide and centred at -135 and 135, so their inner edges lie at -35 and 35.
    // The 60-wide badge fits that gap of 70 until a card grows.
    GameObject& vs = ui::Rect(top, "Vs", Place::At(Vec2(0.5f), Vec2(0, -80), Vec2(60, 60)));
    ui::Panel(vs, kNavy, 30);
    ui::Text(vs, "VS", 26, kSun);
    return vs;
}

/// The trophies won or lost under the local card, the flying trophy, and the victory line.
void BuildResults(Transform& top, GameOverUI& screen) {
    // Rows stack without overlapping: the cards' 180-high boxes end at -170, this row spans -172
    // to -228, and the victory line spans -230 to -286. Moving or resizing one means shifting
    // those below it.
    GameObject& difference = ui::Rect(top, "TrophyDifference", Place::At(Vec2(0.5f), Vec2(0, -200), Vec2(300, 56)));
    // Read once, while building, so the winner must be reported before this scene is loaded. A
    // draw and an outcome that cannot be told both get white.
    const MatchOutcome outcome = GameOverUI::ReadOutcome();
    const Color tint = outcome == MatchOutcome::LocalWin ? kGrass : outcome == MatchOutcome::OpponentWin ? kCoral : kWhite;
    screen.trophyDifferenceText = &ui::Text(difference, "", 44, tint);

    GameObject& icon = ui::Icon(top, "FlyingTrophy", Place::At(Vec2(0.5f), Vec2(0, 250), Vec2(110, 110)), "★", kSun, kNavy);
    // Zero scale hides the trophy while keeping its object active.
    icon.transform().SetLocalScale(Vec3(0));
    screen.trophy = &icon.AddComponent<Trophy>();

    GameObject& victory = ui::Rect(top, "VictoryGroup", Place::At(Vec2(0.5f), Vec2(0, -258), Vec2(340, 56)));
    ui::Panel(victory, kNavyGlass, 28);
    ui::Icon(victory.transform(), "CoinIcon", Place::At(Vec2(0, 0.5f), Vec2(40, 0), Vec2(44, 44)), "$", kSun, kSunDark);
    GameObject& coins = ui::Rect(victory.transform(), "CoinEarnings", Place::At(Vec2(0, 0.5f), Vec2(120, 0), Vec2(110, 50)));
    screen.coinEarnings = &ui::Text(coins, "+0", 34, kWhite);
    ui::Icon(victory.transform(), "KeyIcon", Place::At(Vec2(1, 0.5f), Vec2(-130, 0), Vec2(44, 44)), "⚷", kSky, kNavy);
    GameObject& key = ui::Rect(victory.transform(), "KeyEarnings", Place::At(Vec2(1, 0.5f), Vec2(-60, 0), Vec2(90, 50)));
    // The key reward is fixed text and no pointer to it is kept, unlike the coin amount above,
    // which can be rewritten through coinEarnings.
    ui::Text(key, "+1", 34, kWhite);
    // Stays hidden until it is activated through victoryGroup, so a loss or draw shows no earnings
    // by default.
    victory.SetActive(false);
    screen.victoryGroup = &victory;
}

/// The buttons at the bottom: back to the main menu. The rematch panel takes the slot above it.
void BuildBottomButtons(Transform& top, GameOverUI& screen) {
    // A full-width strip, 200 high, along the bottom edge. The rematch slot starts at 108 and is
    // 84 high, so it ends at 192, just inside.
    GameObject& buttons = ui::Rect(top, "BottomButtons", Place::Span(Vec2(0), Vec2(1, 0), Vec2(0, 0), Vec2(0, 200), Vec2(0.5f, 0)));
    ui::Rect(buttons.transform(), "RematchSlot", Place::At(Vec2(0.5f, 0), Vec2(0, 108), Vec2(460, 84), Vec2(0.5f, 0)));
    ui::ChunkyButton(buttons.transform(), "MainMenuButton", Vec2(0.5f, 0), Vec2(0, 60), Vec2(300, 84), "MAIN MENU",
                     ui::kGreenButton)
        .onClick.Subscribe([] {
            engine::Log::Info("game over: main menu");
            SceneTransitions::Instance().DefaultTransition(scenes::kMainMenu);
        });
    screen.bottomButtons = &buttons;
}

void EnsureEffects(engine::Scene& scene) {
    // Keeps an effects manager that already exists; its templates are then left as they are.
    if (EffectsManager::Instance) return;
    InstallEffectTemplates(scene.CreateObject("Effects").AddComponent<EffectsManager>());
}

}  // namespace

// Services and effects come first, then the world, then the canvas. GameOverUI is added before the
// widgets because the builders write into its fields.
void BuildGameOverScreen(engine::Scene& scene) {
    EnsureGameServices(scene, AssetsDir());
    EnsureEffects(scene);
    BuildCamera(scene);
    TunnelShader& tunnel = BuildTunnel(scene);
    BuildBurstEffect(scene);
    Transform& top = ui::Canvas(scene, "GameOver").transform();
    GameOverUI& screen = top.gameObject().AddComponent<GameOverUI>();
    screen.tunnel = &tunnel;
    screen.delay = kRevealDelay;
    BuildWallet(top, screen);
    BuildTitles(top, screen);
    BuildBottomButtons(top, screen);
    // Without a roster there is no result to show: the screen says so and keeps the way out.
    if (!GameInfo::GetLocalPlayerInfo() || !GameInfo::GetOpponentPlayerInfo(0)) {
        engine::Log::Error("game over: the roster holds no local player and opponent; no result to show");
        ui::Text(ui::Rect(top, "NoResult", Place::At(Vec2(0.5f), Vec2(0, 0), Vec2(460, 120))), "No result to show", 36,
                 kWhite);
        // On this path the fields set by BuildSides and BuildResults keep their defaults, so
        // GameOverUI code must not count on cards, counters or the trophy being there.
        return;
    }
    GameObject& vs = BuildSides(scene, top, screen);
    BuildResults(top, screen);
    // Has to follow BuildResults, which adds more siblings that would otherwise draw over the
    // badge. The trophy is moved after it and so ends up on top.
    vs.transform().SetAsLastSibling();
    // The flying trophy draws over everything it passes.
    screen.trophy->transform().SetAsLastSibling();
}

// Both scenes are registered together because the rehearsal ends by moving to the game-over scene.
// RunApp refuses a start scene that is not registered.
void RegisterGameOverScenes(engine::Engine& engine) {
    engine.scenes().Register(scenes::kGameOver, BuildGameOverScreen);
    engine.scenes().Register(kGameOverRehearsalSceneName, BuildGameOverRehearsal);
}

}  // namespace swingshot
