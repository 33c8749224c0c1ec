/*
 * Assembles the playable scenes in code: the match, the one-golfer tutorial course and the small
 * world in which shots are predicted. The file-local helpers make the parts, with BuildGolfer
 * joining a controller, its figure, its ball and its aimer on a tee pad, and the two course
 * builders wire those parts to the round, the camera and the dresser. Physics numbers come from
 * the shared MatchContent, so a real ball and its simulated twin obey the same values. Order
 * matters throughout: layer rules are set up front, golfers exist before the camera and the HUD
 * refer to them, and PhysicsSim is added at the end.
 */
#include "match/GameScene.h"

#include <algorithm>
#include <stdexcept>

#include "course/CourseLooks.h"
#include "course/CourseTemplates.h"
#include "course/GolfBall.h"
#include "course/GolfBallPhysics.h"
#include "course/GolfBallTexts.h"
#include "course/MapManager.h"
#include "course/PhysicsProjector.h"
#include "course/PhysicsSim.h"
#include "course/ProjectionBall.h"
#include "course/TeeOff.h"
#include "engine/core/Log.h"
#include "engine/loop/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/LineRenderer.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Scene.h"
#include "engine/ui/TextLabel.h"
#include "golfers/Aimer.h"
#include "golfers/AimerInput.h"
#include "golfers/BotGolfer.h"
#include "golfers/GolfClub.h"
#include "golfers/GolferRig.h"
#include "golfers/HitAnimationEvent.h"
#include "golfers/HumanoidAnimationControl.h"
#include "golfers/PlayerController.h"
#include "golfers/Skin.h"
#include "golfers/SkinLook.h"
#include "kit/Assets.h"
#include "kit/ColorTable.h"
#include "kit/Colors.h"
#include "kit/MatchContent.h"
#include "match/Countdown.h"
#include "match/GameHud.h"
#include "match/GameManager.h"
#include "match/OnlineMatch.h"
#include "match/GameUI.h"
#include "match/GolferSkins.h"
#include "match/GameSceneLooks.h"
#include "match/GolfCameraController.h"
#include "match/PauseMenu.h"
#include "match/RoundManager.h"
#include "progression/NicknameInputField.h"
#include "progression/PlayerProfile.h"
#include "progression/SettingsPanel.h"
#include "shop/SkinManager.h"

namespace swingshot {

namespace {

// Index 0 is the local golfer; the other seven are built as bots, one of them at the index an
// online opponent's skin goes to.
constexpr int kGolferCount = 8;

const CourseTemplates& Templates() {
    // Made on the first call and kept for the life of the program, so later scenes and the
    // projection ball's template share the same surfaces and courses without building them again.
    static const CourseTemplates templates = CourseTemplates::Make(MatchContent::Default());
    return templates;
}

engine::TextLabel& Label(engine::Scene& scene, engine::Transform& parent, const char* name,
                         const engine::Vec3& at) {
    engine::GameObject& o = scene.CreateObject(name, parent);
    o.transform().SetLocalPosition(at);
    return o.AddComponent<engine::TextLabel>();
}

/// The match ball's body and shape, shared by the real balls and the shot simulation's.
void AddBallBody(engine::GameObject& b, const MatchContent& content) {
    auto& body = b.AddComponent<engine::Rigidbody>();
    body.SetMass(content.ball.mass);
    body.drag = content.ball.drag;
    body.angularDrag = content.ball.angularDrag;
    // A small fast ball can cross a thin wall between two steps; continuous detection sweeps its
    // path and catches the hit.
    body.SetCollisionDetectionMode(engine::CollisionDetectionMode::Continuous);
    auto& sphere = b.AddComponent<engine::SphereCollider>();
    sphere.SetRadius(content.ball.radius);
    sphere.SetMaterial(engine::PhysicMaterial::Make("ball", content.ball.friction, content.ball.friction,
                                                    content.ball.bounciness));
}

/// The shot simulation's ball: the match ball's body and shape on the projection layer.
engine::ObjectTemplate ProjectionBallTemplate() {
    // The body of this template runs when a ball is instantiated, possibly long after the builder
    // has returned. It captures nothing and fetches the content and the surfaces itself, so no
    // reference can go stale.
    return engine::ObjectTemplate("ProjectionBall", [](engine::Scene& scene) -> engine::GameObject& {
        const MatchContent& content = MatchContent::Default();
        engine::GameObject& b = scene.CreateObject("ProjectionBall");
        b.layer = engine::Layers::kProjection;
        AddBallBody(b, content);
        auto& physics = b.AddComponent<GolfBallPhysics>();
        physics.texturePhysics = Templates().surfaces;
        // Tells the shared ball physics that this ball belongs to the simulation; BuildBall leaves
        // the flag at its default.
        physics.isSim = true;
        b.AddComponent<ProjectionBall>();
        return b;
    });
}

// Makes a ball as an object of its own at a world position, not as a child of the golfer, so
// moving the golfer does not drag the ball along. The labels, trails and highlight are children of
// the ball and travel with it.
GolfBall& BuildBall(engine::Scene& scene, int index, const engine::Vec3& at) {
    const MatchContent& content = MatchContent::Default();
    engine::GameObject& b = scene.CreateObject("Ball" + std::to_string(index));
    b.layer = engine::Layers::kBall;
    b.transform().SetPosition(at);
    AddBallBody(b, content);
    GolfBall& ball = b.AddComponent<GolfBall>();
    ball.stopSpeed = content.ball.stopSpeed;
    ball.curveAmount = content.ball.curveAmount;
    ball.comboRule = content.combo;
    b.AddComponent<GolfBallTexts>().textColors = content.ball.textColors;
    auto& physics = b.AddComponent<GolfBallPhysics>();
    physics.texturePhysics = Templates().surfaces;
    engine::GameObject& holder = scene.CreateObject("LabelHolder", b.transform());
    holder.transform().SetLocalPosition(engine::Vec3(0));
    ball.distanceText = &Label(scene, holder.transform(), "DistanceText", engine::Vec3(0, 1.0f, 0));
    ball.trail = &scene.CreateObject("Trail", b.transform());
    ball.highlight = &scene.CreateObject("Highlight", b.transform());
    for (int i = 0; i < 2; ++i) {
        engine::GameObject& comboTrail = scene.CreateObject("ComboTrail" + std::to_string(i), b.transform());
        // The combo trails start hidden, and the ball keeps them in the order they are made here.
        comboTrail.SetActive(false);
        ball.trails.push_back(&comboTrail);
    }
    return ball;
}

/// The golfers' dresser, with the skins' owner it needs; a scene opened without the app's
/// services (the headless match, a test) makes its own owner from the shipped catalogue.
GolferSkins& BuildGolferSkins(engine::Scene& scene) {
    // On an object of its own: the owner outlives the scene, the dresser does not.
    if (!SkinManager::Instance) scene.CreateObject("SkinManager").AddComponent<SkinManager>(DefaultSkinTemplates());
    return scene.CreateObject("GolferSkins").AddComponent<GolferSkins>();
}

/// `givenSkin` (0 or more) is the skin another player chose, for the golfer that stands in for them.
void AddToDresser(GolferSkins& dresser, PlayerController& golfer, bool isMain, int givenSkin) {
    // The order of the tests decides: the main golfer is always the local one, even if a skin
    // index is given for it. Among the others, 0 is a valid given skin and -1 means none was
    // given.
    if (isMain) dresser.localGolfer = &golfer;
    else if (givenSkin >= 0) dresser.givenSkins.push_back({&golfer, givenSkin});
    else dresser.otherGolfers.push_back(&golfer);
}

PlayerController& BuildGolfer(engine::Scene& scene, int index, TeeOff& pad, bool isMain, bool isBot,
                              PhysicsProjector* projector) {
    const MatchContent& content = MatchContent::Default();
    engine::GameObject& g = scene.CreateObject("Golfer" + std::to_string(index));
    g.layer = engine::Layers::kGolfer;
    g.transform().SetParent(&pad.transform(), false);
    // Parented first and then placed by world position, so the golfer stands on the pad's player
    // mark wherever the pad is, and follows the pad if it moves.
    g.transform().SetPosition(pad.playerPos->position());
    PlayerController& player = g.AddComponent<PlayerController>();
    // Both bots and people get this component; isBot below is what tells them apart.
    g.AddComponent<BotGolfer>().tuning = content.bot;
    player.isMain = isMain;
    player.isBot = isBot;
    player.teeOff = &pad;
    // The colours repeat when there are fewer than golfers: with five, golfer 6 gets colour 1. The
    // list must not be empty, as the remainder by zero is undefined.
    player.playerColor = content.golferColors[static_cast<size_t>(index) % content.golferColors.size()];
    player.distanceGradient = content.pointsGradient;
    player.golfClub = &g.AddComponent<GolfClub>();
    player.golfClub->golfClubAttributes = content.club;

    const auto& looks = DefaultSkinCatalogue();
    // Checked before front() is called, which is undefined on an empty catalogue.
    if (looks.empty()) throw std::runtime_error("the skin catalogue is empty");
    // Dressed in its skin by GolferSkins once the skins' owner is awake.
    engine::GameObject& figure = BuildGolferFigure(scene, looks.front());
    figure.transform().SetParent(&g.transform(), false);
    // The match never ragdolls its golfers: their bone bodies and colliders stay out of the world,
    // so the animated bones cost the course's physics nothing.
    for (auto* collider : figure.GetComponentsInChildren<engine::Collider>(true)) collider->SetEnabled(false);
    for (auto* body : figure.GetComponentsInChildren<engine::Rigidbody>(true)) body->SetEnabled(false);
    // The event component sits on the figure and the controller on the golfer object above it, so
    // the figure needs this pointer back to pass a hit on.
    auto& hitEvent = figure.AddComponent<HitAnimationEvent>();
    hitEvent.playerController = &player;
    auto& animation = g.AddComponent<HumanoidAnimationControl>();
    animation.skin = figure.GetComponent<Skin>();
    player.humanoidAnimationControl = &animation;
    player.playerRotate = &figure.transform();

    player.nameText = &Label(scene, g.transform(), "NameText", engine::Vec3(0, 2.3f, 0));
    player.distanceText = &Label(scene, g.transform(), "PointsText", engine::Vec3(0, 2.8f, 0));
    player.distanceText->gameObject().SetActive(false);
    player.mainPlayerArrow = &scene.CreateObject("MainPlayerArrow", g.transform());
    player.mainPlayerArrow->transform().SetLocalPosition(engine::Vec3(0, 3.3f, 0));
    GameSceneLooks::AddGolfer(scene, player, figure);

    GolfBall& ball = BuildBall(scene, index, pad.teePos->position());
    GameSceneLooks::AddBall(scene, ball);
    player.golfBall = &ball;
    // The aimer hangs on the ball and not on the golfer, so the preview line starts where the ball
    // lies.
    engine::GameObject& aimerObject = scene.CreateObject("Aimer", ball.transform());
    // The line is off until something switches it on; otherwise it could be drawn before there is
    // a shot to preview.
    aimerObject.AddComponent<engine::LineRenderer>().SetEnabled(false);
    Aimer& aimer = aimerObject.AddComponent<Aimer>();
    aimer.aimerLine = aimerObject.GetComponent<engine::LineRenderer>();
    aimer.gravity = engine::Vec3(0, content.gravity, 0);
    aimer.useGravity = true;
    aimer.lineSteps = static_cast<float>(content.aimerLineSteps);
    aimer.timeScale = content.aimerTimeScale;
    aimer.ballRadius = content.ball.radius;
    // Only the preview the player watches, the local golfer's when a person drives it, looks for
    // obstacles and runs the shot simulation; the bots' previews are plain arcs.
    aimer.raycast = isMain && !isBot;
    // The projector is null in a match of bots. The seven other golfers are handed the same
    // projector as the local one, and this flag is what keeps their aimers from using it.
    aimer.usePhysicsSim = isMain && !isBot && projector;
    aimer.physicsProjector = projector;
    // Each shift makes the bit of one layer, so layer 3 would be the value 8. Clearing the four
    // bits lets the preview ray pass through balls, the simulated ball, golfers and their bones
    // and stop at the course.
    aimer.hitLayerMask = engine::Layers::kDefaultRaycastLayers &
                         ~((1u << engine::Layers::kBall) | (1u << engine::Layers::kProjection) |
                           (1u << engine::Layers::kGolfer) | (1u << engine::Layers::kPlayerBones));
    engine::GameObject& marker = scene.CreateObject("AimerEnd", aimerObject.transform());
    aimer.aimerEnd = &marker;
    // The end marker and its up direction are the same object here, so turning one turns the
    // other.
    aimer.aimerEndUp = &marker.transform();
    player.aimer = &aimer;
    GameSceneLooks::AddAimer(scene, player);
    return player;
}

}  // namespace

// Sets up the world the simulated ball flies in. Its gravity has to match the match scene's, or
// predicted shots would land elsewhere than real ones. With automatic simulation off, the world
// moves only when it is stepped explicitly.
void BuildPredictionScene(engine::Scene& scene) {
    scene.CreateObject("Root");
    engine::PhysicsWorld& world = engine::PhysicsWorld::Of(scene);
    world.SetGravity(engine::Vec3(0, MatchContent::Default().gravity, 0));
    world.autoSimulation = false;
}

void BuildGameScene(engine::Scene& scene, const GameSceneOptions& options) {
    const MatchContent& content = MatchContent::Default();
    const CourseTemplates& templates = Templates();
    engine::PhysicsWorld::Of(scene).SetGravity(engine::Vec3(0, content.gravity, 0));
    // Layer rules come before any ball or golfer is made, so no pair of them can touch under the
    // default rules.
    engine::Physics::IgnoreLayerCollision(engine::Layers::kBall, engine::Layers::kPlayerBones);
    engine::Physics::IgnoreLayerCollision(engine::Layers::kProjection, engine::Layers::kPlayerBones);
    // The simulated ball scores nothing: it passes by rings, holes and water unseen.
    engine::Physics::IgnoreLayerCollision(engine::Layers::kProjection, engine::Layers::kIgnoreRaycast);
    engine::Physics::IgnoreLayerCollision(engine::Layers::kProjection, engine::Layers::kWater);

    // An existing profile is used as it is; the scene makes one only when opened without it, for
    // instance in a headless match.
    if (!PlayerProfile::Instance) scene.CreateObject("PlayerProfile").AddComponent<PlayerProfile>();

    GameManager& session = scene.CreateObject("GameManager").AddComponent<GameManager>();
    engine::GameObject& roundObject = scene.CreateObject("RoundManager");
    RoundManager& round = roundObject.AddComponent<RoundManager>();
    MapManager& maps = roundObject.AddComponent<MapManager>();
    // Asked each time the map manager calls it and not stored at build time, so the count is
    // current. The null test covers a call made while no profile exists.
    maps.gamesPlayed = [] { return PlayerProfile::Instance ? PlayerProfile::Instance->gamesPlayed() : 0; };
    maps.mapTemplates = templates.courses;
    // A match with a bot in the local seat is left out of the first-course rule.
    maps.firstMatchOnFirstCourse = !options.localGolferIsBot;
    round.mapManager = &maps;
    round.roundPlayerCutoff = content.roundPlayerCutoff;

    engine::GameObject& countdownObject = scene.CreateObject("Countdown");
    Countdown& countdown = countdownObject.AddComponent<Countdown>();
    countdown.startCount = content.countdown.startCount;
    countdown.timeBetweenCount = content.countdown.timeBetweenCount;
    countdown.haptics = content.countdown.haptics;
    countdown.countdownText = &countdownObject.AddComponent<engine::TextLabel>();
    engine::GameObject& finalObject = scene.CreateObject("FinalCountdown");
    Countdown& finalCountdown = finalObject.AddComponent<Countdown>();
    finalCountdown.startCount = content.finalCountdown.startCount;
    finalCountdown.timeBetweenCount = content.finalCountdown.timeBetweenCount;
    finalCountdown.haptics = content.finalCountdown.haptics;
    finalCountdown.countdownText = &finalObject.AddComponent<engine::TextLabel>();
    // The two countdowns are chained through this pointer. The round and the session are both
    // given the first one, so they follow the same clock and reach the final one through it.
    countdown.finalCountdown = &finalCountdown;
    round.countdown = &countdown;
    session.countdown = &countdown;
    session.roundManager = &round;

    // The shot simulation serves the preview a person watches; a match of bots only goes without.
    PhysicsProjector* projector = nullptr;
    if (!options.localGolferIsBot) {
        projector = &scene.CreateObject("PhysicsProjector").AddComponent<PhysicsProjector>();
        projector->projectionBallTemplate = ProjectionBallTemplate();
    }

    // The dresser has to exist before the loop, which files each golfer with it as soon as the
    // golfer is built.
    GolferSkins& dresser = BuildGolferSkins(scene);
    engine::GameObject& padsRoot = scene.CreateObject("StartingTeeOffs");
    for (int i = 0; i < kGolferCount; ++i) {
        // The pads stand in a line: pad 0 at the first position, pad 3 three spacings further on.
        TeeOff& pad = BuildPad(scene, padsRoot.transform(), content,
                               content.startingPads.firstPosition + static_cast<float>(i) * content.startingPads.spacing,
                               "StartingTeeOff" + std::to_string(i), false);
        pad.moveInY = content.startingPads.moveInY;
        const bool isMain = i == 0;
        // Golfers 1 to 7 are always bots; golfer 0 is one only when the options say so.
        PlayerController& golfer =
            BuildGolfer(scene, i, pad, isMain, !isMain || options.localGolferIsBot, projector);
        AddToDresser(dresser, golfer, isMain, i == kOpponentStandIn ? OnlineOpponentSkin() : -1);
        round.players.push_back(&golfer);
        // The camera setup below dereferences mainPlayer, so it must be set by the end of this
        // loop, which i == 0 guarantees.
        if (isMain) session.mainPlayer = &golfer;
    }

    // Comes after the loop because the online match works on the finished session and round, with
    // all eight golfers in it.
    if (InOnlineRoom()) AddOnlineMatch(scene, session, round);

    GolfCameraController& golfCamera = GameSceneLooks::AddScene(scene, &session, round, *session.mainPlayer);
    // The scene's own colour table; a copy from an earlier scene, if any, stays and this one goes.
    ColorTable::LoadFile(AssetsDir() / "colors.json").ApplyTo(scene.CreateObject("Colors").AddComponent<Colors>());
    BuildGameHud(scene, session, round);
    GameSceneLooks::ConnectHud(golfCamera, session);
    // Tested after BuildGameHud has had its chance to set the UI; without one there is nothing to
    // hang the pause menu on, and the match goes without it.
    if (session.gameUI) BuildPauseMenu(session.gameUI->transform(), session);
    // A bot match has nobody to open settings, and its replay must not depend on their panel.
    if (!options.localGolferIsBot) {
        engine::TextLabel* plate = session.mainPlayer->nameText;
        // The plate is captured by value, as a pointer, because the handler runs long after this
        // block's local variable is gone.
        BuildSettingsPanel(scene).nickname.onNameSet.Subscribe([plate](const std::string& name) {
            if (plate) plate->SetText(name);
            engine::Log::Info("golfer name plate: " + name);
        });
    }

    // Last, so that every ball's forces of a step are in before the world steps.
    scene.CreateObject("PhysicsSim").AddComponent<PhysicsSim>();
}

// Builds the match's course around a single golfer driven by a person, without a GameManager,
// countdown, HUD or settings panel. The result holds references to objects the scene owns, so it
// must not be used after the scene is gone.
TutorialCourse BuildTutorialCourse(engine::Scene& scene) {
    const MatchContent& content = MatchContent::Default();
    const CourseTemplates& templates = Templates();
    engine::PhysicsWorld::Of(scene).SetGravity(engine::Vec3(0, content.gravity, 0));
    // The same four rules as in the match, repeated because this course does not go through
    // BuildGameScene.
    engine::Physics::IgnoreLayerCollision(engine::Layers::kBall, engine::Layers::kPlayerBones);
    engine::Physics::IgnoreLayerCollision(engine::Layers::kProjection, engine::Layers::kPlayerBones);
    engine::Physics::IgnoreLayerCollision(engine::Layers::kProjection, engine::Layers::kIgnoreRaycast);
    engine::Physics::IgnoreLayerCollision(engine::Layers::kProjection, engine::Layers::kWater);

    engine::GameObject& roundObject = scene.CreateObject("RoundManager");
    RoundManager& round = roundObject.AddComponent<RoundManager>();
    MapManager& maps = roundObject.AddComponent<MapManager>();
    // Always the first course: every new player learns on the same one.
    maps.gamesPlayed = [] { return 0; };
    maps.mapTemplates = templates.courses;
    round.mapManager = &maps;
    // One golfer, one round that never ends by a clock: no countdown without a session.
    round.roundPlayerCutoff = {1};

    PhysicsProjector& projector = scene.CreateObject("PhysicsProjector").AddComponent<PhysicsProjector>();
    projector.projectionBallTemplate = ProjectionBallTemplate();
    engine::GameObject& padsRoot = scene.CreateObject("StartingTeeOffs");
    TeeOff& pad = BuildPad(scene, padsRoot.transform(), content, content.startingPads.firstPosition, "StartingTeeOff0", false);
    // Main and not a bot, so this golfer's aimer looks for obstacles and runs the shot simulation,
    // which is why the projector is always made here.
    PlayerController& golfer = BuildGolfer(scene, 0, pad, true, false, &projector);
    AddToDresser(BuildGolferSkins(scene), golfer, true, -1);
    round.players.push_back(&golfer);

    // No session exists here, hence the null; the same camera setup serves both scenes.
    GolfCameraController& camera = GameSceneLooks::AddScene(scene, nullptr, round, golfer);
    ColorTable::LoadFile(AssetsDir() / "colors.json").ApplyTo(scene.CreateObject("Colors").AddComponent<Colors>());
    // Added last here too, so that it comes after the golfer's ball.
    scene.CreateObject("PhysicsSim").AddComponent<PhysicsSim>();
    // The input is looked up and dereferenced at once, so one of the builders above must have made
    // it; a setup change that drops it would break this line.
    return {round, golfer, *scene.FindObjectOfType<AimerInput>(), camera};
}

void RegisterMatchScenes(engine::Engine& engine, const GameSceneOptions& options) {
    // The options are captured by value: the builder runs each time the scene is loaded, when the
    // caller's object may no longer exist.
    engine.scenes().Register(kGameSceneName,
                             [options](engine::Scene& scene) { BuildGameScene(scene, options); });
    // Registered under the projector's own scene name, so that the projector can open its world by
    // that name.
    engine.scenes().Register(PhysicsProjector::kSceneName,
                             [](engine::Scene& scene) { BuildPredictionScene(scene); });
}

}  // namespace swingshot
