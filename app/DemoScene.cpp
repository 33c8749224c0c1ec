/*
 * Builds a showcase scene entirely in code: a tee area on the sea, an island green with a ball
 * flying to it, and a HUD on top. RegisterDemoScene hands the engine one callback that runs the
 * three builders in turn. They share only the scene and the constants at the top, above all kTee,
 * which places the tee pad, the red golfer and the ball's launch point. After the build nothing
 * here runs per frame; DemoBallFlight, DemoFloatingText and the engine's components do the moving.
 */
#include "app/DemoScene.h"

#include "app/DemoBallFlight.h"
#include "app/DemoFloatingText.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SynthClips.h"
#include "engine/loop/Engine.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/Camera.h"
#include "engine/render/DecalProjector.h"
#include "engine/render/GrassRenderer.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Meshes.h"
#include "engine/render/Outline.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/TextMesh.h"
#include "engine/render/TrailRenderer.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Scene.h"
#include "engine/ui/TextLabel.h"
#include "kit/ui/Layout.h"
#include "kit/ui/ProgressBar.h"
#include "kit/ui/Widgets.h"

namespace swingshot {

using namespace engine;

namespace {

// Palette of the demo: saturated, light colours of a casual phone game.
const Color kGrassLight = Color::FromBytes(0x8c, 0xd8, 0x4a);
const Color kGrassDark = Color::FromBytes(0x4f, 0xaa, 0x3c);
const Color kSand = Color::FromBytes(0xf4, 0xd9, 0x8f);
const Color kGreen = Color::FromBytes(0x6f, 0xd6, 0x4e);
const Color kDirt = Color::FromBytes(0xb9, 0x7a, 0x4b);
const Color kWater = Color::FromBytes(0x3f, 0xc4, 0xf0);
const Color kWaterDeep = Color::FromBytes(0x1b, 0x7f, 0xc9);
const Color kRingOuter = Color::FromBytes(0xff, 0xc8, 0x2e);
const Color kRingInner = Color::FromBytes(0xff, 0x5c, 0x7a);
// Where the ball sits on its tee pad.
const Vec3 kTee(-3.0f, 1.15f, -4.5f);

// Makes an object with one mesh. `pos` is relative to `parent` when one is given and otherwise
// places a top-level object in the world. The object is returned so that callers can go on to set
// its scale or layer.
GameObject& MeshObject(Scene& s, const char* name, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> mat,
                       Vec3 pos, Transform* parent = nullptr) {
    GameObject& o = parent ? s.CreateObject(name, *parent) : s.CreateObject(name);
    o.transform().SetLocalPosition(pos);
    o.AddComponent<MeshRenderer>(std::move(mesh), std::move(mat));
    return o;
}

// Computes the tee ground on a 41 × 41 grid. Each sample gets a height between 0 and 1 and four
// colour weights, in the same order as `layerColors`: light grass, dark grass, sand and an unused
// white.
HeightField TeeTerrain() {
    HeightField f = HeightField::Flat(41, Vec3(14, 1.2f, 11));
    f.layerColors = {kGrassLight, kGrassDark, kSand, Color::White()};
    for (int j = 0; j < f.resolution; ++j) {
        for (int i = 0; i < f.resolution; ++i) {
            // Dividing by resolution - 1 puts the first and last samples exactly on the borders: x
            // runs from -7 to 7 with sample 20 at 0, and z runs from 0 to 11.
            const float x = static_cast<float>(i) / (f.resolution - 1) * f.size.x - f.size.x * 0.5f;
            const float z = static_cast<float>(j) / (f.resolution - 1) * f.size.z;
            // A raised fairway in the middle, rough at the sides, a sand bunker on the right.
            const float fairway = 1.0f - std::clamp((std::abs(x) - 2.2f) / 1.2f, 0.0f, 1.0f);
            // Both masks are 1 inside and fall to 0 over a soft edge. The fairway is full up to
            // 2.2 from the middle line and gone at 3.4; the bunker is full within 1.4 of its
            // centre and gone at 1.9. A sample 1.65 from the bunker's centre gets 1 - 0.25 / 0.5 =
            // 0.5.
            const float bunker = 1.0f - std::clamp((glm::length(Vec2(x - 4.2f, z - 6.5f)) - 1.4f) / 0.5f, 0.0f, 1.0f);
            // Distance to the nearest border. It scales the height over the last 1.5 units, so the
            // ground slopes down to 0 at the rim instead of ending in a step; at 0.75 from the
            // border the height is halved.
            const float edge = std::min({f.size.x * 0.5f - std::abs(x), z, f.size.z - z});
            float h = 0.55f + 0.12f * std::sin(x * 0.7f) * std::cos(z * 0.5f) - 0.25f * bunker;
            h *= std::clamp(edge / 1.5f, 0.0f, 1.0f);
            f.HeightAt(i, j) = std::clamp(h, 0.0f, 1.0f);
            // The weights add up to 1 at every sample: the bunker takes its share and the two
            // grasses split the rest. With fairway 0.5 and bunker 0.5 they are 0.25, 0.25 and 0.5.
            // Keep this when adding a layer, or the ground will change brightness where layers
            // meet.
            f.WeightAt(i, j) = Vec4(fairway * (1 - bunker), (1 - fairway) * (1 - bunker), bunker, 0);
        }
    }
    return f;
}

void BuildWorld(Scene& s) {
    RenderSettings& env = RenderSettings::Of(s);
    env.skyTop = Color::FromBytes(0x3a, 0x8d, 0xf5);
    env.skyHorizon = Color::FromBytes(0xcf, 0xee, 0xff);
    env.skyBottom = Color::FromBytes(0xa9, 0xdc, 0xf7);
    // The same colour as the sky's horizon, so the distant sea melts into the sky. The fog is
    // complete at 140, while the water reaches 300 from the origin, so its edge stays hidden;
    // change these numbers together.
    env.fogColor = Color::FromBytes(0xcf, 0xee, 0xff);
    env.fogStartDistance = 25;
    env.fogEndDistance = 140;
    env.ambientSky = Color(0.72f, 0.78f, 0.9f);
    env.ambientGround = Color(0.5f, 0.46f, 0.42f);

    GameObject& cam = s.CreateObject("Main Camera");
    cam.tag = "MainCamera";
    cam.transform().SetPosition(Vec3(-4.0f, 11.5f, -18.5f));
    // The aim point lies between the tee at z = -4.5 and the green at z = 11.5. The position is
    // set first, because the turn towards a point depends on where the camera stands.
    cam.transform().LookAt(Vec3(0.2f, 1.6f, 6.0f));
    Camera& c = cam.AddComponent<Camera>();
    c.fieldOfView = 56;

    // Soft clouds low over the far water.
    auto cloud = std::make_shared<Material>(ShaderKind::Unlit, Color(1, 1, 1));
    // All the clouds share one material, so recolouring it changes them together. The scale
    // stretches a sphere of 6 into a flat puff of 10.2 × 3.6 × 4.8.
    const Vec3 clouds[] = {{-14, 6, 78}, {-4, 8, 86}, {22, 5, 72}, {32, 7, 80}};
    for (const Vec3& p : clouds) {
        MeshObject(s, "Cloud", Meshes::Sphere(6, 16, 10), cloud, p).transform().SetLocalScale(Vec3(1.7f, 0.6f, 0.8f));
    }

    GameObject& sun = s.CreateObject("Sun");
    sun.transform().SetEulerAngles(Vec3(50, -35, 0));
    sun.AddComponent<Light>().intensity = 1.05f;

    auto water = std::make_shared<Material>(ShaderKind::Water, kWater);
    water->SetColor("_DeepColor", kWaterDeep);
    GameObject& sea = MeshObject(s, "Water", Meshes::Plane(Vec2(600, 600), 8), water, Vec3(0, 0, 0));
    sea.layer = Layers::kWater;

    // The tee area: painted terrain with a hexagonal pad and two golfers.
    MeshObject(s, "Terrain", Meshes::Terrain(TeeTerrain()), std::make_shared<Material>(ShaderKind::Lit),
               Vec3(-9.5f, 0.1f, -9.5f));
    // A dirt block under the terrain. Its centre matches the terrain's middle, -9.5 + 14 / 2 =
    // -2.5 in x and -9.5 + 11 / 2 = -4 in z, and it is 0.6 smaller each way, so its sides stay 0.3
    // inside the rim. Move or resize both together.
    MeshObject(s, "Terrain Base", Meshes::Box(Vec3(13.4f, 1.6f, 10.4f)), std::make_shared<Material>(ShaderKind::Lit, kDirt),
               Vec3(-2.5f, -0.55f, -4.0f));
    GameObject& grass = s.CreateObject("Grass");
    grass.transform().SetPosition(Vec3(-6.4f, 0.7f, -1.8f));
    GrassRenderer& g = grass.AddComponent<GrassRenderer>();
    g.areaSize = Vec2(2.4f, 2.6f);
    g.bladeCount = 2500;
    g.bladeHeight = 0.32f;
    // Keeps the blades inside an ellipse whose half axes, 1.2 and 1.3, are half of areaSize, which
    // rounds off the patch. A corner at (1.2, 1.3) gives a length of about 1.41 and is dropped.
    // Update the divisors when areaSize changes.
    g.mask = [](Vec2 p) { return glm::length(p / Vec2(1.2f, 1.3f)) < 1.0f; };
    g.material->SetColor("_Color", Color::FromBytes(0xa6, 0xe8, 0x5a));
    // The blades start in the rough's own colour, so they blend into the ground; the patch's
    // centre lies 3.9 left of the fairway's middle, where the terrain is painted dark grass.
    g.material->SetColor("_BaseColor", kGrassDark);

    auto padMat = std::make_shared<Material>(ShaderKind::Lit, Color::FromBytes(0xff, 0xff, 0xff));
    auto padRim = std::make_shared<Material>(ShaderKind::Lit, Color::FromBytes(0x6a, 0x7c, 0xff));
    // Both plates are placed from kTee, so they follow the ball's launch point when it moves. The
    // inner plate's origin is 0.03 higher than the rim's, which keeps the two from lying in the
    // same plane.
    MeshObject(s, "Tee Pad", Meshes::HexPad(1.4f, 0.45f), padRim, kTee + Vec3(0, -0.25f, 0));
    MeshObject(s, "Tee Pad Top", Meshes::HexPad(1.15f, 0.05f), padMat, kTee + Vec3(0, -0.22f, 0));

    const Color golferColors[2] = {Color::FromBytes(0xff, 0x5a, 0x4e), Color::FromBytes(0x4e, 0x8c, 0xff)};
    const Vec3 golferPos[2] = {kTee + Vec3(-0.9f, -0.2f, -0.5f), Vec3(0.4f, 0.85f, -1.4f)};
    // Each golfer is an empty parent that carries the layer, outline and shadow, with body and
    // head as children. The capsule is 1.3 tall and centred at 0.65, so the parent's position is
    // where the feet stand. The head reaches down to 1.25, slightly into the body, which leaves no
    // gap at the neck.
    for (int i = 0; i < 2; ++i) {
        GameObject& golfer = s.CreateObject(i == 0 ? "Golfer Red" : "Golfer Blue");
        golfer.layer = Layers::kGolfer;
        golfer.transform().SetPosition(golferPos[i]);
        auto body = std::make_shared<Material>(ShaderKind::Lit, golferColors[i]);
        MeshObject(s, "Body", Meshes::Capsule(0.38f, 1.3f), body, Vec3(0, 0.65f, 0), &golfer.transform());
        MeshObject(s, "Head", Meshes::Sphere(0.3f), std::make_shared<Material>(ShaderKind::Lit, Color::FromBytes(0xff, 0xd6, 0xb0)),
                   Vec3(0, 1.55f, 0), &golfer.transform());
        Outline& o = golfer.AddComponent<Outline>();
        o.width = 3;
        o.color = Color(0.1f, 0.1f, 0.18f);
        BlobShadow& b = golfer.AddComponent<BlobShadow>();
        b.radius = 0.6f;
        b.maxDistance = 3;
    }
}

void BuildGreen(Scene& s) {
    // A floating island: a dirt cone under a round green with scoring rings and a pin.
    const Vec3 centre(2.0f, 2.2f, 11.5f);
    // The rock, rings and pin are children of this object and move with it. The score text, the
    // landing point and the confetti are set in world space from the same `centre`, so change that
    // constant rather than the island's transform.
    GameObject& island = s.CreateObject("Green");
    island.transform().SetPosition(centre);
    MeshObject(s, "Island Rock", Meshes::Cylinder(4.2f, 2.4f, 40), std::make_shared<Material>(ShaderKind::Lit, kDirt),
               Vec3(0, -1.35f, 0), &island.transform());
    // Flattening the sphere to 0.55 of its height makes a rounded underside. Its widest part, at
    // -2.6, meets the rock's lower end at -1.35 - 1.2 = -2.55.
    MeshObject(s, "Island Root", Meshes::Sphere(3.6f, 28, 16),
               std::make_shared<Material>(ShaderKind::Lit, Color::FromBytes(0x9a, 0x62, 0x3c)), Vec3(0, -2.6f, 0),
               &island.transform())
        .transform()
        .SetLocalScale(Vec3(1, 0.55f, 1));
    MeshObject(s, "Green Top", Meshes::Cylinder(4.4f, 0.35f, 48), std::make_shared<Material>(ShaderKind::Lit, kGreen),
               Vec3(0, -0.05f, 0), &island.transform());

    struct RingDef {
        const char* name;
        float radius;
        float inner;
        Color color;
    };
    // The outer radii all fit within the 4.4 of the green's top. An inner radius of 0 makes the
    // last entry a full disc instead of a ring.
    const RingDef rings[3] = {{"Ring 10", 3.4f, 0.78f, kRingOuter.WithAlpha(0.95f)},
                              {"Ring 20", 2.2f, 0.62f, kRingInner.WithAlpha(0.95f)},
                              {"Ring 50", 0.9f, 0.0f, Color::FromBytes(0xff, 0xff, 0xff, 240)}};
    for (const RingDef& r : rings) {
        GameObject& proj = s.CreateObject(r.name, island.transform());
        proj.transform().SetLocalPosition(Vec3(0, 1.0f, 0));
        // Points the projector straight down. The second vector is z because the usual up
        // direction is parallel to the view here and could not fix the roll.
        proj.transform().SetRotation(LookRotation(Vec3(0, -1, 0), Vec3(0, 0, 1)));
        DecalProjector& d = proj.AddComponent<DecalProjector>();
        d.orthographicSize = r.radius;
        d.innerRadius = r.inner;
        // The green's surface is at 0.125, which is 0.875 below the projector and so less than
        // this depth. Raising the projector needs a larger value.
        d.depth = 1.6f;
        d.material->SetColor(r.color);
    }
    GameObject& pin = s.CreateObject("Pin", island.transform());
    // The green's top surface is at -0.05 + 0.35 / 2 = 0.125. The hole disc ends up at 0.12 + 0.01
    // = 0.13, just above it; any lower and the grass would cover it.
    pin.transform().SetLocalPosition(Vec3(0, 0.12f, 0));
    MeshObject(s, "Hole", Meshes::Disc(0.28f), std::make_shared<Material>(ShaderKind::Unlit, Color(0.1f, 0.15f, 0.1f)),
               Vec3(0, 0.01f, 0), &pin.transform());
    MeshObject(s, "Pole", Meshes::Cylinder(0.05f, 3.0f, 10), std::make_shared<Material>(ShaderKind::Lit, Color::White()),
               Vec3(0, 1.5f, 0), &pin.transform());
    // The flag is 1.0 wide and centred at 0.52, so its near edge at 0.02 lies inside the pole's
    // radius of 0.05 and no gap shows.
    MeshObject(s, "Flag", Meshes::Box(Vec3(1.0f, 0.65f, 0.05f)),
               std::make_shared<Material>(ShaderKind::Lit, Color::FromBytes(0xff, 0x3d, 0x5a)), Vec3(0.52f, 2.65f, 0),
               &pin.transform());

    // Floating score text over the green.
    GameObject& score = s.CreateObject("Score Text");
    score.transform().SetPosition(centre + Vec3(-3.2f, 3.0f, -1.0f));
    TextMesh& text = score.AddComponent<TextMesh>();
    text.text = "+20";
    text.characterSize = 1.5f;
    text.color = Color::FromBytes(0xff, 0xe0, 0x3a);
    text.outlineColor = Color::FromBytes(0x7a, 0x2a, 0x00);
    text.outlineWidth = 0.12f;
    text.sortingOrder = 1;
    // DemoFloatingText takes the object's position and scale in Start as the middle of its motion,
    // so the placement above is the centre of the bob.
    score.AddComponent<DemoFloatingText>();

    // The ball: an analytic arc from the tee to the green, with its trail, path line and shadow.
    GameObject& ball = s.CreateObject("Ball");
    ball.layer = Layers::kBall;
    MeshObject(s, "Ball Mesh", Meshes::Sphere(0.26f, 20, 14), std::make_shared<Material>(ShaderKind::Lit, Color::White()),
               Vec3(0), &ball.transform());
    Outline& outline = ball.AddComponent<Outline>();
    outline.width = 4;
    outline.color = Color::FromBytes(0xff, 0x5a, 0x4e);
    BlobShadow& shadow = ball.AddComponent<BlobShadow>();
    shadow.radius = 0.45f;
    shadow.maxDistance = 7;
    TrailRenderer& trail = ball.AddComponent<TrailRenderer>();
    trail.time = 0.7f;
    trail.startWidth = 0.42f;
    trail.endWidth = 0.05f;
    trail.startColor = Color::FromBytes(0xff, 0x7a, 0x6e, 220);
    trail.endColor = Color::FromBytes(0xff, 0xe0, 0x80, 0);
    DemoBallFlight* flight = &ball.AddComponent<DemoBallFlight>();
    flight->start = kTee;
    const Vec3 landing = centre + Vec3(0.9f, 0.2f, -1.2f);
    flight->flightTime = 2.0f;
    flight->restTime = 1.2f;
    // A cycle lasts 2.0 + 1.2 = 3.2 seconds, so at time 0 the ball is already past its flight and
    // resting on the green. The first update therefore plays the landing at once, and the first
    // launch follows 0.55 seconds later.
    flight->phase = 2.65f;
    // Solves landing = start + v·T + ½·g·T² for v. The literals 4.0 and 2.0 are T² and T for the
    // flightTime of 2 set above, so all three must change together or the ball will miss the
    // landing point. Here (5.9, 1.25 + 19.62, 14.8) / 2 gives a velocity of about (2.95, 10.44,
    // 7.4).
    flight->velocity = (landing - flight->start - 0.5f * flight->gravity * 4.0f) / 2.0f;
    flight->trail = Ref<TrailRenderer>(&trail);
    ball.transform().SetPosition(flight->start);
    AudioSource& strike = ball.AddComponent<AudioSource>();
    strike.clip = SynthClips::BallStrike();
    flight->launchSound = Ref<AudioSource>(&strike);
    // The chime has a child object of its own, so strike and chime each keep a separate source
    // while both travel with the ball.
    GameObject& chimeObject = s.CreateObject("Score Chime", ball.transform());
    AudioSource& chime = chimeObject.AddComponent<AudioSource>();
    chime.clip = SynthClips::ScoreChime();
    flight->landingSound = Ref<AudioSource>(&chime);

    GameObject& music = s.CreateObject("Music");
    AudioSource& loop = music.AddComponent<AudioSource>();
    loop.clip = SynthClips::BackgroundLoop();
    loop.loop = true;
    loop.volume = 0.5f;
    loop.playOnAwake = true;

    GameObject& aim = s.CreateObject("Aim Line");
    LineRenderer& line = aim.AddComponent<LineRenderer>();
    // Must come after start, flightTime and velocity are set, since the path is computed once,
    // here. The 60 points include both ends, so the line runs from the tee to the landing point;
    // later changes to the flight do not move it.
    line.SetPositions(flight->Path(60));
    line.startColor = Color(1, 1, 1, 0.9f);
    line.endColor = Color(1, 1, 1, 0.25f);
    line.startWidth = 0.16f;
    line.endWidth = 0.1f;
    line.dashLength = 0.45f;
    line.gapLength = 0.3f;

    // Confetti over the green and a splash of sparks where the ball lands.
    GameObject& confetti = s.CreateObject("Confetti");
    confetti.transform().SetPosition(centre + Vec3(0, 1.0f, 0));
    ParticleSystem& cp = confetti.AddComponent<ParticleSystem>();
    cp.shape = ParticleShape::Cone;
    cp.coneAngle = 35;
    cp.shapeRadius = 1.0f;
    cp.startSpeedMin = 7;
    cp.startSpeedMax = 11;
    cp.startSizeMin = 0.18f;
    cp.startSizeMax = 0.3f;
    cp.startLifetimeMin = 2.2f;
    cp.startLifetimeMax = 3.0f;
    cp.gravityModifier = 0.35f;
    cp.damping = 0.8f;
    cp.burstCount = 140;
    // As long as the ball's 3.2 second cycle, so confetti and landings keep the same offset from
    // round to round while their clocks run together. The longest flake life, 3.0, ends before the
    // next burst.
    cp.duration = 3.2f;
    cp.loop = true;
    cp.look = ParticleLook::Flake;
    cp.fadeOutShare = 0.2f;
    cp.randomColors = {Color::FromBytes(0xff, 0x4f, 0x6d), Color::FromBytes(0xff, 0xd2, 0x3f),
                       Color::FromBytes(0x4f, 0xc3, 0xff), Color::FromBytes(0x7d, 0xe0, 0x5a),
                       Color::FromBytes(0xb0, 0x6b, 0xff)};
    cp.playOnAwake = true;

    // Gets no position here: DemoBallFlight moves it to the landing point before each Play.
    GameObject& sparks = s.CreateObject("Landing Burst");
    ParticleSystem& sp = sparks.AddComponent<ParticleSystem>();
    sp.shape = ParticleShape::Cone;
    sp.coneAngle = 60;
    sp.startSpeedMin = 2;
    sp.startSpeedMax = 5;
    sp.startSizeMin = 0.15f;
    sp.startSizeMax = 0.3f;
    sp.startLifetimeMin = 0.5f;
    sp.startLifetimeMax = 0.9f;
    sp.gravityModifier = 0.8f;
    sp.burstCount = 40;
    sp.look = ParticleLook::Dot;
    sp.startColor = Color::FromBytes(0xff, 0xff, 0xff, 230);
    flight->landingBurst = Ref<ParticleSystem>(&sp);
}

// The demo's text outline: a softer navy than the match HUD's.
const Color kLabelOutline(0.05f, 0.12f, 0.3f, 0.9f);

// The outline grows with the text, at 8% of its size, so that large and small labels look alike:
// 44 gives 3.52 and 30 gives 2.4.
TextLabel& Label(GameObject& o, const char* text, float size, Color color) {
    TextLabel& t = ui::Text(o, text, size, color, kLabelOutline);
    t.outlineWidth = size * 0.08f;
    return t;
}

/// A portrait of the player's golfer: a camera rig far from the course draws a copy into a
/// 256 × 256 texture, which the HUD shows.
std::shared_ptr<RenderTexture> BuildPortraitRig(Scene& s) {
    GameObject& rig = s.CreateObject("Portrait Rig");
    // Far to the side, so that the course stays out of the portrait and the copy out of the main
    // view.
    rig.transform().SetPosition(Vec3(-100, 0, 0));
    GameObject& figure = s.CreateObject("Figure", rig.transform());
    // Lowering the figure by 1.3 puts the top of the body level with the camera and the head's
    // centre 0.25 above it. At a distance of 3, a 30 degree view covers about 0.8 up and down, so
    // the picture shows the head and upper body.
    figure.transform().SetLocalPosition(Vec3(0, -1.3f, 3.0f));
    MeshObject(s, "Body", Meshes::Capsule(0.38f, 1.3f), std::make_shared<Material>(ShaderKind::Lit, Color::FromBytes(0xff, 0x5a, 0x4e)),
               Vec3(0, 0.65f, 0), &figure.transform());
    MeshObject(s, "Head", Meshes::Sphere(0.3f), std::make_shared<Material>(ShaderKind::Lit, Color::FromBytes(0xff, 0xd6, 0xb0)),
               Vec3(0, 1.55f, 0), &figure.transform());
    GameObject& camObject = s.CreateObject("Portrait Camera", rig.transform());
    Camera& cam = camObject.AddComponent<Camera>();
    cam.fieldOfView = 30;
    cam.clearFlags = CameraClear::SolidColor;
    cam.backgroundColor = Color::FromBytes(0xff, 0xe8, 0x9a);
    cam.targetTexture = std::make_shared<RenderTexture>(256, 256, 16);
    // The camera and the caller share ownership of the texture, so it lasts as long as either
    // still uses it.
    return cam.targetTexture;
}

void BuildHud(Scene& s) {
    using ui::Place;
    Transform& rt = ui::Canvas(s, "HUD").transform();

    // The bar stretches with the canvas: a width of -32 leaves 16 units free on each side,
    // matching the 16 at the top.
    GameObject& bar = ui::Rect(rt, "Top Bar", Place::Span(Vec2(0, 1), Vec2(1, 1), Vec2(0, -16), Vec2(-32, 88), Vec2(0.5f, 1)));
    ui::Panel(bar, Color::FromBytes(0x1d, 0x3f, 0x8f, 200), 26);
    GameObject& round = ui::Fill(bar.transform(), "Round Text");
    Label(round, "回合1/3", 44, Color::White());
    // A corner radius of 33 is half the 66 size, which makes the portrait a circle. The call in
    // the arguments also adds the rig's objects to the scene, so it should run once per HUD.
    ui::Icon(bar.transform(), "Portrait", Place::At(Vec2(0, 0.5f), Vec2(12, 0), Vec2(66, 66), Vec2(0, 0.5f)),
             BuildPortraitRig(s), 33);
    // Starts at 86, which is the portrait's 12 + 66 plus a gap of 8; adjust it when the portrait
    // changes size.
    GameObject& left = ui::Rect(bar.transform(), "Remaining Text", Place::Span(Vec2(0, 0), Vec2(0, 1), Vec2(86, 0), Vec2(100, 0), Vec2(0, 0.5f)));
    Label(left, "8剩余", 30, Color::FromBytes(0xff, 0xe0, 0x6a)).align = TextAlign::Left;
    ui::ProgressBar& meter = ui::ProgressBar::Build(bar.transform(), "Power Meter",
                                                    Place::At(Vec2(1, 0.5f), Vec2(-28, 0), Vec2(120, 18), Vec2(1, 0.5f)),
                                                    Color(1, 1, 1, 0.25f), Color::FromBytes(0x7d, 0xe0, 0x5a));
    meter.SetValue(0.65f);

    ui::ChunkyButton(rt, "Play Button", Vec2(0.5f, 0), Vec2(0, 118), Vec2(260, 96), "PLAY", ui::kGreenButton);
}

}  // namespace

void RegisterDemoScene(Engine& eng) {
    // The callback captures nothing and each builder creates its objects afresh in `s`, so it can
    // run again for another load of the scene.
    eng.scenes().Register(kDemoSceneName, [](Scene& s) {
        BuildWorld(s);
        BuildGreen(s);
        BuildHud(s);
    });
}

}  // namespace swingshot
