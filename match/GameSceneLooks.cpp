/*
 * Adds the renderers, labels, sounds and on-screen controls to objects that already carry the play
 * logic, and hands the logic pointers to them. The golfer, ball and aimer functions each dress one
 * existing object and skip optional parts it lacks. AddScene builds what a scene needs once:
 * private helpers make the camera, swipe canvas, trace, hint and combo meter, and an AimerInput is
 * then pointed at the results. ConnectHud has to run after AddScene, because it reads the
 * aimerInput that AddScene stored in the session. The links are raw pointers, so the linked
 * components must live equally long.
 */
#include "match/GameSceneLooks.h"

#include <algorithm>

#include "course/CourseLooks.h"
#include "course/EffectTemplates.h"
#include "course/EffectsManager.h"
#include "course/FieldInfo.h"
#include "course/GolfBall.h"
#include "course/GolfBallView.h"
#include "course/GrassFieldManager.h"
#include "course/HiddenUnderHud.h"
#include "course/WorldLabel.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SynthClips.h"
#include "engine/input/Input.h"
#include "engine/prefs/Preferences.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Meshes.h"
#include "engine/render/Outline.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/TextMesh.h"
#include "engine/render/TrailRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "golfers/Aimer.h"
#include "golfers/AimerInput.h"
#include "golfers/GestureHint.h"
#include "golfers/ComboMeter.h"
#include "golfers/MeterWindUp.h"
#include "golfers/PlayerController.h"
#include "golfers/SwipeTrace.h"
#include "kit/HapticManager.h"
#include "kit/Pulse.h"
#include "kit/SoundManager.h"
#include "kit/ui/Layout.h"
#include "match/GameManager.h"
#include "match/GameUI.h"
#include "match/GolfCameraController.h"
#include "match/RoundManager.h"

namespace swingshot::GameSceneLooks {

namespace {

using engine::Color;
using engine::Vec3;

// Puts the drawing on the label's own object: the TextMesh renders, and WorldLabel gets a pointer
// to it so the two can work as a pair. The label itself stays the place where game code sets text
// and colour.
void AddWorldText(engine::TextLabel& label, float size, float outline, bool onTop) {
    auto& mesh = label.gameObject().AddComponent<engine::TextMesh>();
    mesh.characterSize = size;
    mesh.outlineWidth = outline;
    mesh.faceCamera = true;
    mesh.alwaysOnTop = onTop;
    label.gameObject().AddComponent<WorldLabel>().mesh = &mesh;
    // The test for being under the HUD comes from GameUI::Awake, which installs CoversPixel as
    // HiddenUnderHud::coveredByHud.
    label.gameObject().AddComponent<HiddenUnderHud>();
}

}  // namespace

// The outline goes on the figure, while shadow and grass field hang on the golfer's root object.
// Name, distance and arrow are optional, so a golfer without them simply gets fewer parts; the
// arrow is what sets the local golfer apart.
void AddGolfer(engine::Scene& scene, PlayerController& golfer, engine::GameObject& figure) {
    auto& outline = figure.AddComponent<engine::Outline>();
    outline.width = 3;
    outline.color = Color(0.12f, 0.12f, 0.2f);
    auto& shadow = golfer.gameObject().AddComponent<engine::BlobShadow>();
    shadow.radius = 0.6f;
    engine::GameObject& field = scene.CreateObject("GrassField", golfer.transform());
    field.transform().SetLocalPosition(Vec3(0, 0.2f, 0));
    field.transform().SetLocalScale(Vec3(0.7f));
    field.AddComponent<FieldInfo>();
    shadow.maxDistance = 3;
    if (golfer.nameText) {
        golfer.nameText->outlineColor = Color(0.1f, 0.12f, 0.25f);
        AddWorldText(*golfer.nameText, 0.38f, 0.12f, false);
    }
    if (golfer.distanceText) AddWorldText(*golfer.distanceText, 0.7f, 0.14f, false);
    if (golfer.mainPlayerArrow) {
        auto arrowMaterial = std::make_shared<engine::Material>(engine::ShaderKind::Lit, Color::FromBytes(0xff, 0xd8, 0x2e));
        engine::GameObject& arrow = scene.CreateObject("ArrowMesh", golfer.mainPlayerArrow->transform());
        // Tilting the cube 45 degrees about both x and z brings one corner almost straight down,
        // so a plain box reads as a pointer. Its height becomes about 1.71 times the edge, here
        // 0.45 * 1.71 = 0.77.
        arrow.transform().SetLocalEulerAngles(Vec3(45, 0, 45));
        arrow.transform().SetLocalScale(Vec3(0.45f, 0.45f, 0.45f));
        arrow.AddComponent<engine::MeshRenderer>(engine::Meshes::Box(Vec3(1)), arrowMaterial);
        auto& arrowOutline = golfer.mainPlayerArrow->AddComponent<engine::Outline>();
        arrowOutline.width = 3;
        arrowOutline.color = Color(0.35f, 0.2f, 0.0f);
    }
}

void AddBall(engine::Scene& scene, GolfBall& ball) {
    // The meshes are static and shared, so they are built on the first call and reused for later
    // balls. Changing one of them would change the look of all balls.
    static const auto sphere = engine::Meshes::Sphere(0.2f, 18, 12);
    static const auto ring = engine::Meshes::Ring(0.7f, 1.0f, 32);
    auto& view = ball.gameObject().AddComponent<GolfBallView>();
    // In contrast to the meshes, the material is made anew for each ball and kept in the view, so
    // recolouring one ball leaves the others alone.
    view.ballMaterial = std::make_shared<engine::Material>(engine::ShaderKind::Lit, Color::White());
    engine::GameObject& mesh = scene.CreateObject("BallMesh", ball.transform());
    mesh.layer = engine::Layers::kBall;
    mesh.AddComponent<engine::MeshRenderer>(sphere, view.ballMaterial);
    view.outline = &mesh.AddComponent<engine::Outline>();
    // Width 0 keeps the outline unseen at first; the view holds the pointer through which it can
    // be widened later.
    view.outline->width = 0;
    auto& shadow = ball.gameObject().AddComponent<engine::BlobShadow>();
    shadow.radius = 0.3f;
    engine::GameObject& field = scene.CreateObject("GrassField", ball.transform());
    field.transform().SetLocalScale(Vec3(0.35f));
    field.AddComponent<FieldInfo>();
    shadow.maxDistance = 8;
    if (ball.trail) {
        auto& trail = ball.trail->AddComponent<engine::TrailRenderer>();
        trail.startWidth = 0.35f;
        trail.endWidth = 0.05f;
        // The trail starts switched off, so placing the ball on its pad draws no streak. The view
        // receives the pointer to turn it on.
        trail.emitting = false;
        view.trail = &trail;
    }
    if (ball.highlight) {
        view.markerMaterial = std::make_shared<engine::Material>(engine::ShaderKind::Unlit, Color(1, 1, 1, 0.3f));
        view.markerMaterial->renderQueue = 3000;
        view.markerMaterial->doubleSided = true;
        engine::GameObject& marker = scene.CreateObject("MarkerMesh", ball.highlight->transform());
        // Lowers the ring by 0.18, slightly less than the 0.2 given for the sphere, so it lies
        // near the ball's underside without sinking to its lowest point.
        marker.transform().SetLocalPosition(Vec3(0, -0.18f, 0));
        marker.AddComponent<engine::MeshRenderer>(ring, view.markerMaterial).receiveDecals = false;
    }
    if (ball.distanceText) AddWorldText(*ball.distanceText, 1.0f, 0.12f, false);
}

void AddAimer(engine::Scene& scene, PlayerController& golfer) {
    Aimer* aimer = golfer.aimer;
    if (!aimer) return;
    // A line already set on the aimer is restyled instead of doubled; only an aimer without one
    // gets a new component. Either way the pointer is written back below, so the aimer ends up
    // with a valid line.
    engine::LineRenderer& line = aimer->aimerLine ? *aimer->aimerLine : aimer->gameObject().AddComponent<engine::LineRenderer>();
    line.startWidth = 0.28f;
    line.endWidth = 0.12f;
    line.dashLength = 0.5f;
    line.gapLength = 0.3f;
    // The preview stays hidden until something enables the line, otherwise an unset line could
    // show before the first aim.
    line.SetEnabled(false);
    aimer->aimerLine = &line;
    if (aimer->aimerEnd) {
        auto material = std::make_shared<engine::Material>(engine::ShaderKind::Unlit, Color(1, 1, 1, 0.85f));
        material->renderQueue = 3000;
        material->doubleSided = true;
        // The ring hangs under aimerEnd, so it follows that object's position, active state and
        // scale. GolfCameraController::Follow asks the aimer to rescale the end marker as the
        // camera distance changes.
        engine::GameObject& marker = scene.CreateObject("AimerEndMesh", aimer->aimerEnd->transform());
        marker.AddComponent<engine::MeshRenderer>(engine::Meshes::Ring(0.55f, 1.0f, 32), material).receiveDecals = false;
    }
}

namespace {

void AddSkyAndSun(engine::Scene& scene) {
    engine::RenderSettings& env = engine::RenderSettings::Of(scene);
    env.skyTop = Color::FromBytes(0x3a, 0x8d, 0xf5);
    env.skyHorizon = Color::FromBytes(0xcf, 0xee, 0xff);
    env.skyBottom = Color::FromBytes(0xa9, 0xdc, 0xf7);
    // Fog has the same colour as the sky's horizon, so distant ground fades into the sky without a
    // visible edge. Change the two together. The fog ends at 600, inside the camera's far plane of
    // 900, so objects are faded out before they are clipped.
    env.fogColor = Color::FromBytes(0xcf, 0xee, 0xff);
    env.fogStartDistance = 40;
    env.fogEndDistance = 600;
    env.ambientSky = Color(0.72f, 0.78f, 0.9f);
    env.ambientGround = Color(0.5f, 0.46f, 0.42f);

    engine::GameObject& sun = scene.CreateObject("Sun");
    sun.transform().SetEulerAngles(Vec3(50, -35, 0));
    sun.AddComponent<engine::Light>().intensity = 1.05f;
}

GolfCameraController& AddMatchCamera(engine::Scene& scene, RoundManager& round, PlayerController& local) {
    engine::GameObject& cameraObject = scene.CreateObject("Main Camera");
    // GolfCameraController compares this tag before it reacts to a new green; without it the
    // overview would not turn towards greens.
    cameraObject.tag = "MainCamera";
    auto& cam = cameraObject.AddComponent<engine::Camera>();
    cam.fieldOfView = 60;
    cam.farClipPlane = 900;
    auto& golfCamera = cameraObject.AddComponent<GolfCameraController>();
    golfCamera.roundManager = &round;
    golfCamera.player = &local;
    // The rotation weights are multiplied by the time step inside the controller, but the track
    // weights below are plain fractions applied once per physics step. With trackWeight 0.08 a gap
    // of 10 m shrinks to 9.2 m after one step, so a different physics rate changes how fast the
    // camera catches up.
    golfCamera.moveRotationWeight = 2.0f;
    golfCamera.aimMoveRotationWeight = 2.0f;
    golfCamera.ballTrackWeight = 0.06f;
    golfCamera.trackWeight = 0.08f;
    golfCamera.aimTrackWeight = 0.06f;
    golfCamera.aimFaceHoleWeight = 0.35f;
    // While the ball flies, y is the height above it and z the distance kept on the side away from
    // the target green: up to 11 m back and 5 m up. The x part is not read for this view.
    golfCamera.ballTrackOffset = Vec3(0, 5, 11);
    golfCamera.eliminatingOffset = Vec3(-2, 24, -30);
    golfCamera.eliminatingLookOffset = Vec3(0, -0.55f, 1);
    // Measured along the golfer's heading, so the negative z puts the camera 6.5 m behind, with
    // 3.2 m of height and 0.8 m to the right. The aiming-from-behind and meter views scale this
    // same offset.
    golfCamera.idleOffset = Vec3(0.8f, 3.2f, -6.5f);
    golfCamera.aimingOffset = Vec3(0, 9, 13);
    golfCamera.minPosY = 2;
    // The courses span about 60 x 90 m: from this high they fill the portrait screen.
    golfCamera.overviewStartHeight = 110;
    // Subtracted from the z of the furthest green: with that green at z = 80 the overview starts
    // at z = 50 and then glides to overviewEnd.
    golfCamera.overviewStartBack = 30;
    golfCamera.overviewEnd = Vec3(0, 70, -32);
    return golfCamera;
}

/// The effects, haptics and sound services, unless an earlier scene left them.
void AddServices(engine::Scene& scene) {
    // The effect templates are installed only together with a new manager, so a surviving one is
    // not filled twice.
    if (!EffectsManager::Instance) {
        engine::GameObject& services = scene.CreateObject("Effects");
        InstallEffectTemplates(services.AddComponent<EffectsManager>());
    }
    if (!HapticManager::Instance) scene.CreateObject("Haptics").AddComponent<HapticManager>();
    // Existing() is asked first because Instance() hands back a manager in either case; asking
    // Instance() alone would not tell whether the sounds below still have to be set up.
    if (!SoundManager::Existing()) {
        SoundManager& sound = SoundManager::Instance();
        engine::GameObject& o = sound.gameObject();
        // Gives each sound an AudioSource on its own child object, so clips keep separate volumes
        // and one can play over another. The children hang under the manager's object, and the
        // returned pointers stay valid only as long as they do.
        auto source = [&o](std::shared_ptr<engine::AudioClip> clip, float volume) {
            engine::GameObject& child = o.scene().CreateObject("Sound", o.transform());
            auto& s = child.AddComponent<engine::AudioSource>();
            s.clip = std::move(clip);
            s.volume = volume;
            return &s;
        };
        sound.pickupSound = source(engine::SynthClips::Pickup(), 0.8f);
        sound.dropSound = source(engine::SynthClips::Drop(), 0.8f);
        sound.collectCoinSound = source(engine::SynthClips::ScoreChime(), 0.8f);
        sound.spendCoinSound = source(engine::SynthClips::Drop(), 0.6f);
        sound.backgroundMusic = source(engine::SynthClips::BackgroundLoop(), 0.35f);
        sound.backgroundMusic->loop = true;
        sound.modifyPitch = true;
        // Only a stored value of 1 silences the music; with no stored setting the default 0 lets
        // it play.
        sound.backgroundMusic->playOnAwake = engine::PlayerPrefs::GetInt("isMuted", 0) != 1;
    }
}

/// The swipe canvas's setup and its wind-up gauge.
MeterWindUp& AddWindUpGauge(engine::GameObject& canvasObject) {
    // The Canvas and RectTransform go on the object before any child is placed. AddScene therefore
    // calls this ahead of the hint and the combo meter, which put their widgets on the same canvas
    // object.
    canvasObject.layer = engine::Layers::kUI;
    auto& canvas = canvasObject.AddComponent<engine::Canvas>();
    canvas.sortingOrder = 5;
    canvasObject.AddComponent<engine::RectTransform>();
    engine::GameObject& gauge = ui::Rect(canvasObject.transform(), "WindUpGauge", ui::Place::At(engine::Vec2(0.5f, 0), engine::Vec2(0, 150), engine::Vec2(260, 30)));
    auto& back = gauge.AddComponent<engine::Image>();
    back.color = Color(0.05f, 0.1f, 0.3f, 0.55f);
    back.cornerRadius = 15;
    // The gauge must not catch touches, since the swipe starts on the same part of the screen. The
    // fill below is set up the same way.
    back.raycastTarget = false;
    // Centred in the back plate with 5 units to spare on each side: (260 - 250) / 2 across and (30
    // - 20) / 2 in height.
    engine::GameObject& fillObject = ui::Rect(gauge.transform(), "Fill", ui::Place::At(engine::Vec2(0.5f), engine::Vec2(0), engine::Vec2(250, 20)));
    auto& fill = fillObject.AddComponent<engine::Image>();
    fill.color = Color::FromBytes(0xff, 0xc8, 0x2e);
    fill.cornerRadius = 10;
    fill.raycastTarget = false;
    auto& windUp = gauge.AddComponent<MeterWindUp>();
    windUp.fill = &fill;
    return windUp;
}

// Just above the wind-up gauge, where the player's eyes are while aiming.
GestureHint& AddGestureHint(engine::Scene& scene, engine::GameObject& canvasObject) {
    engine::GameObject& labelObject = ui::Rect(canvasObject.transform(), "GestureHintLabel",
                                               ui::Place::At(engine::Vec2(0.5f, 0), engine::Vec2(0, 205), engine::Vec2(480, 44)));
    auto& label = labelObject.AddComponent<engine::TextLabel>();
    label.fontSize = 30;
    label.color = Color::FromBytes(0xff, 0xe0, 0x66);
    label.outlineColor = Color(0.1f, 0.05f, 0.2f);
    label.outlineWidth = 3;
    // The hint component lives on an object of its own, outside the label, so switching the
    // label's object off does not switch the hint off with it.
    auto& hint = scene.CreateObject("GestureHint").AddComponent<GestureHint>();
    hint.label = &label;
    return hint;
}

SwipeTrace& AddSwipeTrace(engine::Scene& scene) {
    engine::GameObject& traceObject = scene.CreateObject("SwipeTrace");
    auto& traceParticles = traceObject.AddComponent<engine::ParticleSystem>();
    traceParticles.loop = true;
    traceParticles.burstCount = 0;
    // At 90 particles a second, each living 0.25 to 0.35 s, about 27 are alive at once. They
    // barely move, so the trail's shape comes from moving the emitter; its length in time is the
    // particle lifetime.
    traceParticles.emissionRate = 90;
    traceParticles.startSpeedMin = 0;
    traceParticles.startSpeedMax = 0.02f;
    traceParticles.startLifetimeMin = 0.25f;
    traceParticles.startLifetimeMax = 0.35f;
    traceParticles.startSizeMin = 0.03f;
    traceParticles.startSizeMax = 0.045f;
    traceParticles.endSizeFactor = 0.2f;
    traceParticles.startColor = Color(1, 1, 1, 0.9f);
    auto& trace = traceObject.AddComponent<SwipeTrace>();
    trace.particleSystem = &traceParticles;
    return trace;
}

void AddComboMeter(engine::Scene& scene, engine::GameObject& canvasObject, PlayerController& local) {
    engine::GameObject& combo = ui::Rect(canvasObject.transform(), "ComboMeter", ui::Place::At(engine::Vec2(1, 1), engine::Vec2(-70, -150), engine::Vec2(110, 44)));
    auto& comboBack = combo.AddComponent<engine::Image>();
    comboBack.color = Color(0.05f, 0.1f, 0.3f, 0.6f);
    comboBack.cornerRadius = 22;
    comboBack.raycastTarget = false;
    engine::GameObject& comboFill = ui::Rect(combo.transform(), "Fill", ui::Place::At(engine::Vec2(0.5f), engine::Vec2(0), engine::Vec2(100, 34)));
    auto& comboBar = comboFill.AddComponent<engine::Image>();
    comboBar.color = Color::FromBytes(0xff, 0x6b, 0x9d);
    comboBar.cornerRadius = 17;
    comboBar.raycastTarget = false;
    engine::GameObject& comboLabel = ui::Rect(combo.transform(), "X2", ui::Place::At(engine::Vec2(0.5f), engine::Vec2(0), engine::Vec2(100, 40)));
    auto& comboText = comboLabel.AddComponent<engine::TextLabel>();
    comboText.text = "X2";
    comboText.fontSize = 30;
    comboText.outlineColor = Color(0.1f, 0.05f, 0.2f);
    comboText.outlineWidth = 3;
    auto& pulse = comboLabel.AddComponent<Pulse>();
    pulse.frames = 30;
    // The curve begins and ends at 1, so the label returns to its normal size after swelling to
    // 1.3 at the halfway point.
    pulse.pulseCurve = engine::AnimationCurve{{0.0f, 1.0f}, {0.5f, 1.3f}, {1.0f, 1.0f}};
    // Kept outside the container it is given, so hiding the container leaves the meter itself
    // active.
    auto& comboMeter = scene.CreateObject("Combo").AddComponent<ComboMeter>();
    comboMeter.progressBar = &comboBar;
    comboMeter.player = &local;
    comboMeter.container = &combo;
    comboMeter.multiplyerText = &pulse;
}

}  // namespace

GolfCameraController& AddScene(engine::Scene& scene, GameManager* session, RoundManager& round, PlayerController& local) {
    AddSkyAndSun(scene);
    GolfCameraController& golfCamera = AddMatchCamera(scene, round, local);
    AddServices(scene);
    engine::GameObject& canvasObject = scene.CreateObject("SwipeCanvas");
    MeterWindUp& windUp = AddWindUpGauge(canvasObject);
    SwipeTrace& trace = AddSwipeTrace(scene);
    GestureHint& hint = AddGestureHint(scene, canvasObject);
    AddComboMeter(scene, canvasObject, local);
    engine::GameObject& grass = scene.CreateObject("GrassFields");
    grass.AddComponent<GrassFieldManager>().materialsToSync = {CourseLooks::GrassMaterial()};

    // Comes after the helpers because it needs their results. The flick threshold set below is
    // worked out once from the current screen height: 1920 gives 960, while 400 would give 200 and
    // is raised to the floor of 240. A later change of height does not alter it.
    auto& input = scene.CreateObject("AimerInput").AddComponent<AimerInput>();
    input.playerController = &local;
    input.meterWindUp = &windUp;
    input.swipeTrace = &trace;
    input.gestureHint = &hint;
    // Upwards at about half the screen height per second the finger flicks, on any screen.
    input.swipeUpThreshold = std::max(240.0f, 0.5f * static_cast<float>(engine::Screen::height()));
    // Without a session only the round learns of the camera, and the caller gets it as the return
    // value.
    if (session) {
        session->aimerInput = &input;
        session->golfCamera = &golfCamera;
    }
    round.golfCamera = &golfCamera;
    return golfCamera;
}

// Without a HUD in the session nothing is connected, and both callbacks stay as they were.
void ConnectHud(GolfCameraController& camera, GameManager& session) {
    GameUI* ui = session.gameUI;
    if (!ui) return;
    // The callbacks hold the bare HUD pointer, so the HUD must outlive their last call. The
    // camera's fires one second after its overview begins.
    camera.onShowPlay = [ui] { ui->ShowPlayButton(); };
    if (session.aimerInput) session.aimerInput->hideTakeShotButton = [ui] { ui->HideTakeShotButton(); };
}

}  // namespace swingshot::GameSceneLooks
