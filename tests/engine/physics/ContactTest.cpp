/*
 * Checks what physics contacts report and how surface materials shape the motion after them. The
 * contact tests build a fresh engine, place objects through the shared fixtures and step the world
 * by hand, so a result depends on the number of steps and not on real time. Callbacks reach a
 * Recorder, which appends to a log owned by the test and can run a handler in the middle of a
 * step. Restitution and friction are judged from the outside, by how high a ball rebounds or how
 * far a crate slides. The layer table is shared by the whole engine, so the test that edits it
 * must put it back.
 */
#include <gtest/gtest.h>

#include "PhysicsFixtures.h"
#include "engine/physics/PhysicMaterial.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Layers.h"

using namespace physics_test;
using engine::PhysicMaterial;
using engine::PhysicMaterialCombine;

namespace {

/// A still ball touching a box (solid, or a trigger volume around it) on layer 12 when the two
/// layers stop meeting for a few steps and then meet again.
struct LayerSwitchCase {
    const char* name;
    bool trigger;
    // Callbacks of both objects in the exact order expected, over the whole run of nine steps.
    std::vector<std::string> log;
};

void PrintTo(const LayerSwitchCase& c, std::ostream* os) { *os << c.name; }

class LayersSwitchedMidContact : public testing::TestWithParam<LayerSwitchCase> {};

TEST_P(LayersSwitchedMidContact, EndTheTouchAndStartItAgain) {
    testing_support::TestEngine t;
    auto& world = ManualWorld(t);
    // Without gravity the ball stays put while the pair is ignored. Otherwise it would sink into
    // the solid box and the second touch would start from a different pose.
    world.SetGravity(Vec3(0));
    std::vector<std::string> log;
    GameObject& box = MakeBox(t.scene(), "box", Vec3(0, -0.5f, 0), Vec3(10, 1, 10), GetParam().trigger);
    box.layer = 12;
    box.AddComponent<Recorder>().log = &log;
    GameObject& ball = MakeBall(t.scene(), "ball", Vec3(0, GetParam().trigger ? -0.3f : 0.1f, 0), 0.1f);
    ball.layer = engine::Layers::kBall;
    ball.AddComponent<Recorder>().log = &log;
    // The table is engine-wide: restore it whatever happens below.
    struct Restore {
        // Declared after `t`, so it is destroyed first and the table is reset while the test
        // engine still exists.
        ~Restore() { engine::Physics::IgnoreLayerCollision(12, engine::Layers::kBall, false); }
    } restore;
    const auto steps = [&](int n) {
        for (int i = 0; i < n; ++i) world.Step(kStep);
    };
    steps(3);
    engine::Physics::IgnoreLayerCollision(12, engine::Layers::kBall);
    steps(3);
    engine::Physics::IgnoreLayerCollision(12, engine::Layers::kBall, false);
    steps(3);
    // The log is not cleared between the three phases, so a callback repeated during a lasting
    // touch, or one missing after the layers meet again, makes the lists differ.
    EXPECT_EQ(log, GetParam().log);
}

// Recorder logs no end of a solid contact, so the solid case proves the restart by a second pair
// of "contact" entries. The trigger case also expects the exits, which come while the pair is
// ignored. In each pair the box is told before the ball.
INSTANTIATE_TEST_SUITE_P(
    Contact, LayersSwitchedMidContact,
    testing::Values(LayerSwitchCase{"Solid", false,
                                    {"box>contact:ball", "ball>contact:box", "box>contact:ball", "ball>contact:box"}},
                    LayerSwitchCase{"Trigger", true,
                                    {"box>enter:ball", "ball>enter:box", "box>exit:ball", "ball>exit:box",
                                     "box>enter:ball", "ball>enter:box"}}),
    [](const testing::TestParamInfo<LayerSwitchCase>& info) { return std::string(info.param.name); });

TEST(Contact, EnterCarriesTheOtherSideAndTheFirstPointsNormal) {
    testing_support::TestEngine t;
    auto& world = ManualWorld(t);
    std::vector<std::string> log;
    GameObject& ground = MakeBox(t.scene(), "ground", Vec3(0, -0.5f, 0), Vec3(10, 1, 10));
    auto& groundRec = ground.AddComponent<Recorder>();
    groundRec.log = &log;
    GameObject& ball = MakeBall(t.scene(), "ball", Vec3(0, 1, 0));
    auto& ballRec = ball.AddComponent<Recorder>();
    ballRec.log = &log;
    // 30 steps are 0.96 s. The ball falls 0.9 m before it touches, which takes about 0.43 s, so
    // the rest of the run shows that a lasting contact is not reported again.
    for (int i = 0; i < 30; ++i) world.Step(kStep);
    ASSERT_EQ(log, (std::vector<std::string>{"ground>contact:ball", "ball>contact:ground"}));
    const engine::Collision& seenByBall = ballRec.collisions.at(0);
    EXPECT_EQ(seenByBall.collider, ground.GetComponent<engine::BoxCollider>());
    // MakeBox adds a collider but no Rigidbody, so the ball sees a null body here while the ground
    // sees the ball's.
    EXPECT_EQ(seenByBall.rigidbody, nullptr);
    ASSERT_GE(seenByBall.contactCount(), 1);
    EXPECT_NEAR(seenByBall.GetContact(0).normal.y, 1.0f, 1e-3f);  // from the ground up to the ball
    EXPECT_NEAR(seenByBall.GetContact(0).point.y, 0.0f, 0.02f);
    const engine::Collision& seenByGround = groundRec.collisions.at(0);
    EXPECT_EQ(seenByGround.gameObject, &ball);
    EXPECT_EQ(seenByGround.rigidbody, &Body(ball));
    // The normal points towards the object that receives the callback, so the two sides get
    // opposite signs for the same touch.
    EXPECT_NEAR(seenByGround.GetContact(0).normal.y, -1.0f, 1e-3f);
}

TEST(Contact, HandlerThatHalvesHorizontalVelocityKeepsItsChange) {
    testing_support::TestEngine t;
    auto& world = ManualWorld(t);
    MakeTerrain(t.scene(), Vec3(-10, 0, -10));
    // The gap to the flat terrain is 0.2 m and the ball moves down about 0.1 m a step, so it lands
    // well within the ten steps allowed below.
    GameObject& ball = MakeBall(t.scene(), "ball", Vec3(0, 0.3f, 0));
    Vec3 afterHandler(0);
    int contacts = 0;
    auto& rec = ball.AddComponent<Recorder>();
    rec.onCollision = [&](const engine::Collision&) {
        auto& rb = Body(ball);
        const Vec3 v = rb.velocity();
        rb.SetVelocity(Vec3(v.x * 0.5f, v.y, v.z * 0.5f));
        afterHandler = rb.velocity();
        ++contacts;
    };
    Body(ball).SetVelocity(Vec3(10, -3, 4));
    // Stops after the step in which the handler ran, so the next check sees the velocity that very
    // step left behind.
    for (int i = 0; i < 10 && contacts == 0; ++i) world.Step(kStep);
    ASSERT_EQ(contacts, 1);
    // Compared exactly: once the handler has returned, the rest of the step must not write an
    // older velocity over its change.
    EXPECT_EQ(Body(ball).velocity(), afterHandler);
    const Vec3 before = afterHandler;
    world.Step(kStep);
    // Next step starts from the halved speed: friction and drag only slow it further.
    EXPECT_LE(std::hypot(Body(ball).velocity().x, Body(ball).velocity().z), std::hypot(before.x, before.z) + 1e-3f);
    // The lower bound catches a halving applied a second time in the following step.
    EXPECT_GT(std::hypot(Body(ball).velocity().x, Body(ball).velocity().z), 0.5f * std::hypot(before.x, before.z));
}

struct CombineCase {
    float a;
    PhysicMaterialCombine modeA;
    float b;
    PhysicMaterialCombine modeB;
    float expected;
};

// Minimum and Multiply each win over Average, and Maximum wins over both. For 0.2 and 0.6,
// Multiply gives 0.12 where Average would give 0.4.
TEST(PhysicMaterial, CombineUsesTheStrongerModeOfTheTwo) {
    const CombineCase cases[] = {
        {0.2f, PhysicMaterialCombine::Average, 0.6f, PhysicMaterialCombine::Average, 0.4f},
        {0.2f, PhysicMaterialCombine::Minimum, 0.6f, PhysicMaterialCombine::Average, 0.2f},
        {0.2f, PhysicMaterialCombine::Average, 0.6f, PhysicMaterialCombine::Multiply, 0.12f},
        {0.2f, PhysicMaterialCombine::Maximum, 0.6f, PhysicMaterialCombine::Minimum, 0.6f},
        {0.2f, PhysicMaterialCombine::Multiply, 0.6f, PhysicMaterialCombine::Maximum, 0.6f},
    };
    for (const CombineCase& c : cases) {
        EXPECT_FLOAT_EQ(engine::CombinePhysicMaterialValues(c.a, c.modeA, c.b, c.modeB), c.expected);
        // With the sides swapped the result must be the same, since the order of two touching
        // colliders carries no meaning.
        EXPECT_FLOAT_EQ(engine::CombinePhysicMaterialValues(c.b, c.modeB, c.a, c.modeA), c.expected);
    }
}

/// Highest point after first touching the ground (`surface` is the resting centre height),
/// then where the ball ends up after 20 s.
float FirstRebound(GameObject& ball, engine::PhysicsWorld& world, float surface, float& restY, bool& rested) {
    bool landed = false;
    // Starts at the resting height, so a ball that never rises again, or never lands, gives a
    // rebound of zero.
    float peak = surface;
    for (int i = 0; i < 120; ++i) {
        world.Step(kStep);
        const float y = ball.transform().position().y;
        // Heights count only from the step after landing; before that the drop height itself would
        // be the peak.
        if (!landed) landed = y < surface + 0.02f;
        else peak = std::max(peak, y);
    }
    for (int i = 0; i < 600; ++i) world.Step(kStep);
    restY = ball.transform().position().y;
    rested = glm::length(Body(ball).velocity()) < 0.05f;
    return peak;
}

TEST(Contact, BallDroppedOnTheHeightFieldBouncesByItsMaterialAndComesToRest) {
    struct Case {
        float bounciness;
        float minRebound, maxRebound;
    };
    // Average combine with the ground's 0: restitution is half the ball's bounciness.
    const Case cases[] = {{0.0f, 0.0f, 0.05f}, {0.8f, 0.2f, 0.5f}, {1.0f, 0.35f, 0.7f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bounciness);
        testing_support::TestEngine t;
        auto& world = ManualWorld(t);
        MakeTerrain(t.scene(), Vec3(-10, 0, -10), 33, [](int, int) { return 0.1f; });
        GameObject& ball = MakeBall(t.scene(), "ball", Vec3(0, 2.4f, 0));
        ball.GetComponent<engine::SphereCollider>()->SetMaterial(PhysicMaterial::Make("ball", 0.6f, 0.6f, c.bounciness));
        Body(ball).angularDrag = 1;
        Body(ball).drag = 0.2f;
        float restY = 0;
        bool rested = false;
        const float rebound = FirstRebound(ball, world, 0.5f, restY, rested) - 0.5f;
        EXPECT_GE(rebound, c.minRebound);
        EXPECT_LE(rebound, c.maxRebound);
        EXPECT_TRUE(rested);
        EXPECT_NEAR(restY, 0.4f + 0.1f, 0.02f);  // terrain at 0.1 × 4 m, plus the radius
    }
}

TEST(Contact, SwappingTheMaterialAtRunTimeChangesTheSlide) {
    auto slide = [](bool swapToIce) {
        testing_support::TestEngine t;
        auto& world = ManualWorld(t);
        GameObject& ground = MakeBox(t.scene(), "ground", Vec3(0, -0.5f, 0), Vec3(200, 1, 200));
        // With Multiply and a ground friction of 1, the product is simply the crate's own
        // friction: 0.5 for wood, 0 for ice.
        ground.GetComponent<engine::BoxCollider>()->SetMaterial(
            PhysicMaterial::Make("rough", 1.0f, 1.0f, 0, PhysicMaterialCombine::Multiply));
        GameObject& box = MakeBox(t.scene(), "crate", Vec3(0, 0.25f, 0), Vec3(0.5f));
        // Keeps the crate from turning, so it can't tip over and the distance depends on sliding
        // friction alone.
        box.AddComponent<engine::Rigidbody>().maxAngularVelocity = 0;
        auto* collider = box.GetComponent<engine::BoxCollider>();
        collider->SetMaterial(PhysicMaterial::Make("wood", 0.5f, 0.5f, 0));
        // The crate is already resting on the ground when the material changes, so the swap has to
        // reach a contact that exists.
        for (int i = 0; i < 10; ++i) world.Step(kStep);
        if (swapToIce) collider->SetMaterial(PhysicMaterial::Make("ice", 0.0f, 0.0f, 0));
        Body(box).SetVelocity(Vec3(4, 0, 0));
        for (int i = 0; i < 30; ++i) world.Step(kStep);
        return box.transform().position().x;
    };
    // Wood stops the crate after 4 / (0.5 × 9.81) ≈ 0.82 s, inside the 0.96 s measured. On ice it
    // covers about 4 × 0.96 = 3.84 m.
    const float wood = slide(false);
    const float ice = slide(true);
    EXPECT_LT(wood, 2.5f);  // μ 0.5: stops after v²/(2μg) ≈ 1.6 m
    EXPECT_GT(ice, 3.5f);   // μ 0: slides the whole 0.96 s
}

}  // namespace
