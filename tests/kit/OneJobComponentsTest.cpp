// The small components that turn, scroll or trigger something every frame.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "engine/input/Input.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Meshes.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Layers.h"
#include "engine/ui/RectTransform.h"
#include "kit/AlignTextToCamera.h"
#include "kit/FaceCamera.h"
#include "kit/OverPlayerUIFaceCam.h"
#include "kit/ParticleTrigger.h"
#include "kit/RainbowLight.h"
#include "kit/Rotate.h"
#include "kit/ScrollTexture.h"
#include "match/ControlsHelper.h"
#include "match/ControlsHelper2.h"
#include "support/TestEngine.h"

using namespace swingshot;
using engine::Vec3;

namespace {

// Runs small per-frame components in a test engine and compares the transforms, materials,
// particles and lights they drive with values worked out by hand. OneJob builds the engine first
// and then a tagged main camera, so the tests that use it share one known view. Each of them adds
// its own objects and then steps time with Frame() or Seconds(). The Decoration test at the end
// makes a new engine for each case instead, since it also configures when the scene comes to rest
// and feeds it key input.
struct OneJob : ::testing::Test {
    testing_support::TestEngine t;
    engine::GameObject& cam = t.Create("Camera");
    void SetUp() override {
        cam.tag = "MainCamera";
        cam.AddComponent<engine::Camera>();
        cam.transform().SetPosition(Vec3(0, 10, -10));
        cam.transform().LookAt(Vec3(0, 0, 0));
    }
    engine::Transform& Put(engine::GameObject& o, Vec3 at) {
        o.transform().SetPosition(at);
        return o.transform();
    }
};

// Only the expected vector is normalised, so callers may pass a plain difference of two points;
// actual has to be of unit length already, or the comparison fails.
void ExpectDir(Vec3 actual, Vec3 expected, const char* what) {
    expected = glm::normalize(expected);
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-3f) << what;
}

}  // namespace

TEST_F(OneJob, LabelsTurnToOrAwayFromTheCamera) {
    engine::GameObject& to = t.Create("to");
    to.AddComponent<FaceCamera>();
    engine::GameObject& away = t.Create("away");
    away.AddComponent<FaceCamera>().reverseDirection = true;
    engine::GameObject& level = t.Create("level");
    level.AddComponent<FaceCamera>().samePosY = true;
    engine::GameObject& plate = t.Create("plate");
    plate.AddComponent<OverPlayerUIFaceCam>();
    engine::GameObject& text = t.Create("text");
    text.AddComponent<AlignTextToCamera>();
    // All five labels stand at (4, 0, 0), so each expected direction below is the point looked at
    // minus that position: for the first, (0, 10, -10) - (4, 0, 0) = (-4, 10, -10).
    for (engine::GameObject* o : {&to, &away, &level, &plate, &text}) Put(*o, Vec3(4, 0, 0));
    t.Frame();
    ExpectDir(to.transform().forward(), Vec3(-4, 10, -10), "towards the camera");
    // The point looked at is the camera reflected through the label, 2 * (4, 0, 0) - (0, 10, -10)
    // = (8, -10, 10), which lies (4, -10, 10) from it.
    ExpectDir(away.transform().forward(), Vec3(4, -10, 10), "mirrored through itself");
    ExpectDir(level.transform().forward(), Vec3(-4, 0, -10), "at its own height");
    ExpectDir(plate.transform().forward(), Vec3(0, 10, -10), "own x, the camera's height and depth");
    // The camera looks down at 45°: 100 behind and 100 below it, both along its own axes, is a
    // point 141.4 further back along z; taken at the label's height it is (0, 0, -151.4).
    ExpectDir(text.transform().forward(), Vec3(-4, 0, -10 - 100 * std::sqrt(2.0f)), "square to the view");
}

TEST_F(OneJob, ScrollTextureTurnsItsDirectionCounterClockwise) {
    engine::GameObject& water = t.Create("Water");
    auto mat = std::make_shared<engine::Material>(engine::ShaderKind::Unlit, engine::Color::White());
    water.AddComponent<engine::MeshRenderer>(engine::Meshes::Box(Vec3(1)), mat);
    ScrollTexture& scroll = water.AddComponent<ScrollTexture>();
    scroll.direction = engine::Vec2(1, 0);
    scroll.speed = 0.5f;
    scroll.rotateSpeed = 90;
    t.Frame();  // Start and the first step: offset (0.5, 0), direction now +y
    t.Frame();  // offset (0.5, 0.5), direction now -x
    // The offset tells the order and the sense of the turn: turning before the step would give
    // (-0.5, 0.5) and a clockwise turn (0.5, -0.5), while the final direction is -x in all three
    // cases.
    const engine::Vec2 off = mat->GetTextureOffset("_MainTex");
    EXPECT_NEAR(off.x, 0.5f, 1e-5f);
    EXPECT_NEAR(off.y, 0.5f, 1e-5f);
    EXPECT_NEAR(scroll.direction.x, -1, 1e-5f);
    EXPECT_NEAR(scroll.direction.y, 0, 1e-5f);
}

TEST_F(OneJob, ParticleTriggerIgnoresTheListedLayers) {
    engine::GameObject& pond = t.Create("Pond");
    auto& volume = pond.AddComponent<engine::SphereCollider>();
    volume.SetRadius(2);
    volume.SetTrigger(true);
    engine::GameObject& fx = t.Create("Splash");
    auto& particles = fx.AddComponent<engine::ParticleSystem>();
    ParticleTrigger& trigger = pond.AddComponent<ParticleTrigger>();
    trigger.particles = &particles;
    trigger.ignoreLayers = {"PlayerBones"};
    auto body = [&](int layer, Vec3 at) -> engine::GameObject& {
        engine::GameObject& b = t.Create("Body");
        b.layer = layer;
        b.transform().SetPosition(at);
        b.AddComponent<engine::Rigidbody>().useGravity = false;
        b.AddComponent<engine::SphereCollider>().SetRadius(0.2f);
        return b;
    };
    body(engine::Layers::kPlayerBones, Vec3(0));
    t.Frame(3);
    EXPECT_FALSE(particles.isPlaying()) << "a bone inside the volume";
    // The bone stays in the volume for the rest of the test, so the start below is due to the
    // ball, and the stop has to come although an ignored body is still inside.
    engine::GameObject& ball = body(engine::Layers::kBall, Vec3(0));
    t.Frame(3);
    EXPECT_TRUE(particles.isPlaying());
    ball.transform().SetPosition(Vec3(0, 50, 0));
    t.Frame(3);
    particles.Clear();  // the live sparks; emission itself must have been stopped
    EXPECT_FALSE(particles.isPlaying()) << "stopped when the ball left";
}

TEST_F(OneJob, SwipeHintsLoopUntilHidden) {
    engine::GameObject& hint = t.Create("Hint");
    engine::GameObject& hand = t.scene().CreateObject("Hand", hint.transform());
    hand.AddComponent<engine::RectTransform>().anchoredPosition = engine::Vec2(0, -100);
    // The object is switched off while the helper is added, so that hand is assigned before
    // SetActive(true); right after that call handStartPos must already hold the hand's position.
    hint.SetActive(false);
    ControlsHelper& pull = hint.AddComponent<ControlsHelper>();
    pull.hand = &hand;
    hint.SetActive(true);
    EXPECT_FALSE(hint.activeSelf()) << "hidden when created";
    EXPECT_EQ(pull.handStartPos, Vec3(0, -100, 0));
    pull.Show();
    t.Seconds(0.15f);
    EXPECT_NEAR(hand.transform().localScale().x, 1.0f, 1e-4f);
    t.Seconds(1.05f);
    EXPECT_NEAR(hand.transform().localScale().x, 0.8f, 1e-4f);
    t.Seconds(1.1f);
    EXPECT_NEAR(hand.transform().localScale().x, 1.0f, 1e-4f) << "the loop starts over";
    pull.Hide();
    EXPECT_FALSE(hint.activeSelf());

    engine::GameObject& hint2 = t.Create("Hint2");
    engine::GameObject& hand2 = t.scene().CreateObject("Hand", hint2.transform());
    auto& rect2 = hand2.AddComponent<engine::RectTransform>();
    hint2.SetActive(false);
    ControlsHelper2& flick = hint2.AddComponent<ControlsHelper2>();
    flick.hand = &hand2;
    hint2.SetActive(true);
    flick.Show();
    t.Seconds(0.5f);
    EXPECT_NEAR(rect2.anchoredPosition.y, 200, 1.0f) << "swept up";
    t.Seconds(0.3f);
    flick.Hide();
    // The test never sets -430: the helper writes it itself, and within the Hide() call, as no
    // frame runs in between.
    EXPECT_EQ(rect2.anchoredPosition.y, -430) << "back at the bottom";
    t.Seconds(1);
    EXPECT_EQ(rect2.anchoredPosition.y, -430) << "the loop is stopped";
}

// Turning, scrolling and tinting are decoration: on a screen left alone they hold where they are,
// and the first input lets them go on from there, one step later, with no jump.
TEST(Decoration, HoldsAtRestAndGoesOnFromWhereItHeld) {
    using Reading = std::function<std::vector<float>()>;
    // Each case adds one component and hands back a reader of the value it drives. The readers for
    // Rotate and RainbowLight hold references into the engine, so they must not outlive it; the
    // one for ScrollTexture shares ownership of its material.
    const struct {
        const char* name;
        std::function<Reading(engine::GameObject&)> make;
    } cases[] = {
        {"Rotate",
         [](engine::GameObject& o) -> Reading {
             o.AddComponent<Rotate>().ySpeed = 2;
             return [&o] { return std::vector<float>{o.transform().localEulerAngles().y}; };
         }},
        {"ScrollTexture",
         [](engine::GameObject& o) -> Reading {
             auto mat = std::make_shared<engine::Material>(engine::ShaderKind::Unlit, engine::Color::White());
             o.AddComponent<engine::MeshRenderer>(engine::Meshes::Box(Vec3(1)), mat);
             auto& scroll = o.AddComponent<ScrollTexture>();
             scroll.speed = 0.01f;
             scroll.rotateSpeed = 1;
             return [mat] {
                 const engine::Vec2 off = mat->GetTextureOffset("_MainTex");
                 return std::vector<float>{off.x, off.y};
             };
         }},
        {"RainbowLight",
         [](engine::GameObject& o) -> Reading {
             auto& light = o.AddComponent<engine::Light>();
             o.AddComponent<RainbowLight>().colorSpeed = 0.5f;
             return [&light] { return std::vector<float>{light.color.r, light.color.g, light.color.b}; };
         }},
    };
    // Sums the absolute differences: {0.1, 0.2} against {0.1, 0.5} gives 0.3. Angles are not
    // unwrapped, so a turn from 359 to 1 degree would count as 358; the readings have to stay
    // clear of that seam.
    const auto distance = [](const std::vector<float>& a, const std::vector<float>& b) {
        float d = 0;
        for (size_t i = 0; i < a.size(); ++i) d += std::abs(a[i] - b[i]);
        return d;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::TestEngine e;
        e.engine().ambientRest().Configure({1, 10});
        engine::InputState& in = engine::Input::State();
        in.BeginFrame();
        const Reading read = c.make(e.Create(c.name));
        e.Frame(30);
        const std::vector<float> before = read();
        e.Frame(3);  // a few frames: Rotate turns per physics step, not every frame
        // This is the yardstick for the resume below. Were it 0, the check that the value holds
        // would pass for a component that never moves.
        const float step = distance(read(), before);
        ASSERT_GT(step, 0) << "it moves while the player is around";
        e.Frame(40);
        ASSERT_TRUE(e.engine().ambientRest().resting());
        e.Frame();
        const std::vector<float> held = read();
        e.Frame(60);
        EXPECT_EQ(read(), held) << "held at rest";
        // The key is down and up again before a frame runs, so even a tap that is over by then has
        // to end the rest.
        in.KeyDown(engine::Key::Left);
        in.KeyUp(engine::Key::Left);
        e.Frame();
        in.BeginFrame();
        e.Frame(2);
        // Three frames have run since the key, as many as step covers, so a steady movement gives
        // about 1 * step. Making up for the 60 held frames would add some twenty steps and break
        // the bound of 2 * step.
        const float resumed = distance(read(), held);
        EXPECT_GT(resumed, 0) << "goes on once the player is back";
        EXPECT_LT(resumed, 2 * step) << "from where it held";
    }
}
