/*
 * Checks how a rigid body answers forces, drag, gravity, moved transforms, sleep and leaving the
 * world. The tests compare velocities and positions after a known number of kStep steps with
 * values worked out by hand. Several look at the body between calls without a step, because a
 * change made from code must be visible at once, to the caller as well as to ray queries. Where a
 * test depends on sleep, it first steps until the body is asleep and only then disturbs it. The
 * table of ignored layers outlives a single test engine and is restored by a guard.
 */
#include <gtest/gtest.h>

#include <functional>

#include "PhysicsFixtures.h"
#include "engine/physics/Physics.h"

using namespace physics_test;
using engine::ForceMode;

namespace {

struct ForceCase {
    const char* name;
    ForceMode mode;
    float mass;
    Vec3 input;
    Vec3 expectedVelocity;  // after one step of kStep with no gravity and no drag
};

/// Tests print the case's name, not its bytes.
void PrintTo(const ForceCase& c, std::ostream* os) {
    *os << c.name;
}

class ForceModes : public ::testing::TestWithParam<ForceCase> {};

// One step is enough to tell the modes apart. Impulse divides by mass (3 / 2 = 1.5),
// VelocityChange does not, Force divides by mass and multiplies by the step (10 / 2 × 0.032 =
// 0.16), and Acceleration only multiplies by the step (10 × 0.032 = 0.32). Gravity is off so that
// y shows the input alone.
TEST_P(ForceModes, ChangeVelocityAsTheModeSays) {
    const ForceCase& c = GetParam();
    testing_support::TestEngine t;
    auto& world = ManualWorld(t);
    world.SetGravity(Vec3(0));
    GameObject& ball = MakeBall(t.scene(), "ball", Vec3(0, 5, 0), 0.1f, c.mass);
    Body(ball).angularDrag = 0;
    Body(ball).AddForce(c.input, c.mode);
    world.Step(kStep);
    const Vec3 v = Body(ball).velocity();
    EXPECT_NEAR(v.x, c.expectedVelocity.x, 1e-4f);
    EXPECT_NEAR(v.y, c.expectedVelocity.y, 1e-4f);
    EXPECT_NEAR(v.z, c.expectedVelocity.z, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(
    Rigidbody, ForceModes,
    ::testing::Values(ForceCase{"ImpulseOnMassOne", ForceMode::Impulse, 1, {3, 4, -5}, {3, 4, -5}},
                      ForceCase{"ImpulseOnMassTwo", ForceMode::Impulse, 2, {3, 4, -5}, {1.5f, 2, -2.5f}},
                      ForceCase{"VelocityChangeIgnoresMass", ForceMode::VelocityChange, 2, {3, 0, 0}, {3, 0, 0}},
                      ForceCase{"ForceSpreadsOverTheStep", ForceMode::Force, 2, {10, 0, 0}, {10 / 2.0f * kStep, 0, 0}},
                      ForceCase{"AccelerationIgnoresMass", ForceMode::Acceleration, 2, {10, 0, 0}, {10 * kStep, 0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Rigidbody, ImpulseOnMassOneIsTheVelocityAtOnce) {
    testing_support::TestEngine t;
    // Called for its effect of turning automatic stepping off; the world itself isn't needed.
    ManualWorld(t);
    GameObject& ball = MakeBall(t.scene(), "ball", Vec3(0, 5, 0));
    Body(ball).AddForce(Vec3(7, 2, 1), ForceMode::Impulse);
    // Read without a step in between: game code that strikes a ball can use the new velocity
    // straight away.
    EXPECT_EQ(Body(ball).velocity(), Vec3(7, 2, 1));
}

TEST(Rigidbody, DragDividesVelocityByOnePlusDragTimesStep) {
    testing_support::TestEngine t;
    auto& world = ManualWorld(t);
    world.SetGravity(Vec3(0));
    GameObject& ball = MakeBall(t.scene(), "ball", Vec3(0, 5, 0));
    Body(ball).drag = 5;
    Body(ball).angularDrag = 30;
    Body(ball).SetVelocity(Vec3(10, 0, 0));
    Body(ball).SetAngularVelocity(Vec3(0, 5, 0));
    world.Step(kStep);
    // 10 / (1 + 0.16) ≈ 8.62 for the linear speed and 5 / (1 + 0.96) ≈ 2.55 for the spin. Divided
    // like this, even a large drag only brings the speed nearer to zero, whereas multiplying by 1
    // - drag × step would turn it round once drag × step passes 1.
    EXPECT_NEAR(Body(ball).velocity().x, 10 / (1 + 5 * kStep), 1e-4f);
    EXPECT_NEAR(Body(ball).angularVelocity().y, 5 / (1 + 30 * kStep), 1e-4f);
}

TEST(Rigidbody, ForcesOnAKinematicBodyDoNothing) {
    testing_support::TestEngine t;
    auto& world = ManualWorld(t);
    GameObject& ball = MakeBall(t.scene(), "ball", Vec3(0, 5, 0));
    Body(ball).SetKinematic(true);
    Body(ball).AddForce(Vec3(0, 100, 0), ForceMode::Impulse);
    world.Step(kStep);
    EXPECT_EQ(ball.transform().position(), Vec3(0, 5, 0));
    Body(ball).SetKinematic(false);
    // An impulse of 100 kept from the kinematic time would throw the ball upwards here, far beyond
    // what one step of gravity takes away.
    world.Step(kStep);
    EXPECT_LT(ball.transform().position().y, 5.0f);  // falls once dynamic, with no stored impulse
    EXPECT_LT(Body(ball).velocity().y, 0.0f);

    // A strike: off the tee (kinematic) and an impulse at once.
    Body(ball).SetKinematic(true);
    world.Step(kStep);
    Body(ball).SetKinematic(false);
    Body(ball).AddForce(Vec3(0, 0, 12), ForceMode::Impulse);
    // The ball had gained about 0.31 m/s of fall before it was made kinematic again. The exact
    // match shows that this speed is gone and only the strike counts.
    EXPECT_EQ(Body(ball).velocity(), Vec3(0, 0, 12));
}

TEST(Rigidbody, BadInputIsRefused) {
    testing_support::TestEngine t;
    GameObject& ball = MakeBall(t.scene(), "ball", Vec3(0));
    EXPECT_THROW(Body(ball).SetMass(0), std::invalid_argument);
    EXPECT_THROW(Body(ball).SetMass(-1), std::invalid_argument);
    EXPECT_THROW(Body(ball).AddForce(Vec3(NAN, 0, 0)), std::invalid_argument);
    EXPECT_THROW(Body(ball).SetVelocity(Vec3(INFINITY, 0, 0)), std::invalid_argument);
    // A step must be a positive number; zero is refused like a negative one or NaN and does not
    // count as an empty step.
    EXPECT_THROW(ManualWorld(t).Step(0), std::invalid_argument);
    EXPECT_THROW(ManualWorld(t).Step(-0.02f), std::invalid_argument);
    EXPECT_THROW(ManualWorld(t).Step(NAN), std::invalid_argument);
}

TEST(Rigidbody, PoseAndTransformStayInStepBothWays) {
    testing_support::TestEngine t;
    auto& world = ManualWorld(t);
    GameObject& ball = MakeBall(t.scene(), "ball", Vec3(0, 10, 0));
    world.Step(kStep);
    EXPECT_LT(ball.transform().position().y, 10.0f);
    EXPECT_EQ(ball.transform().position(), Body(ball).position());

    // Moving the object from code teleports the body there.
    ball.transform().SetPosition(Vec3(3, 20, 0));
    // Clears the fall speed gained in the first step. Setting the position moves the body but is
    // not relied on here to stop it.
    Body(ball).SetVelocity(Vec3(0));
    world.Step(kStep);
    EXPECT_NEAR(ball.transform().position().x, 3, 1e-5f);
    // Velocity is updated before position, so the first step from rest already drops the ball by
    // 9.81 × 0.032² ≈ 0.010 m. Half of that, as the exact formula for free fall gives, would miss
    // the tolerance.
    EXPECT_NEAR(ball.transform().position().y, 20 - 9.81f * kStep * kStep, 1e-3f);
}

TEST(Rigidbody, MovingAKinematicBodysParentMovesTheBody) {
    testing_support::TestEngine t;
    auto& world = ManualWorld(t);
    GameObject& pad = t.Create("pad");
    GameObject& ball = MakeBall(t.scene(), "ball", Vec3(0, 1, 0), 0.5f);
    ball.transform().SetParent(&pad.transform());
    Body(ball).SetKinematic(true);
    world.Step(kStep);
    // Only the parent is moved. The ray below comes before the next step, so the query itself has
    // to bring the body's pose up to date.
    pad.transform().SetPosition(Vec3(5, 0, 0));
    engine::RaycastHit hit;
    ASSERT_TRUE(world.Raycast(Vec3(5, 10, 0), Vec3(0, -1, 0), 20, engine::Layers::kDefaultRaycastLayers, hit));
    EXPECT_EQ(hit.collider->gameObject().name, "ball");
    // The ball keeps its height of 1 under the pad, and its radius of 0.5 puts the top at 1.5.
    EXPECT_NEAR(hit.point.y, 1.5f, 1e-3f);
    world.Step(kStep);
    EXPECT_EQ(Body(ball).position(), Vec3(5, 1, 0));
}

struct RiderCase {
    const char* name;
    bool onChild;    // on a child object 2 m to the side, else on the moving body's own object
    bool ownBody;    // a kinematic body of its own, else a trigger volume
};

TEST(Rigidbody, WhatRidesOnAMovingBodyIsWhereItsTransformSaysAtTheNextQuery) {
    const RiderCase cases[] = {
        {"a kinematic body on a child object", true, true},
        {"a trigger on a child object", true, false},
        {"a trigger on the body's own object", false, false},
    };
    for (const RiderCase& c : cases) {
        testing_support::TestEngine t;
        auto& world = ManualWorld(t);
        GameObject& cart = t.Create("cart");
        cart.transform().SetPosition(Vec3(0, 5, 0));
        auto& rb = cart.AddComponent<engine::Rigidbody>();
        // The cart flies level, so nothing but its velocity moves the rider.
        rb.useGravity = false;
        GameObject* rider = &cart;
        if (c.onChild) {
            // On the child cases the cart has a small sphere of its own, 2 m from the rider. The
            // two spheres don't overlap from above, so the ray can only meet the rider's volume.
            cart.AddComponent<engine::SphereCollider>().SetRadius(0.2f);
            rider = &t.Create("rider");
            rider->transform().SetParent(&cart.transform(), false);
            rider->transform().SetLocalPosition(Vec3(0, 0, 2));
        }
        auto& volume = rider->AddComponent<engine::SphereCollider>();
        volume.SetRadius(0.5f);
        if (c.ownBody) rider->AddComponent<engine::Rigidbody>().SetKinematic(true);
        else volume.SetTrigger(true);
        rb.SetVelocity(Vec3(3, 0, 0));
        for (int i = 0; i < 10; ++i) world.Step(kStep);
        // Taken after the last step, with no step before the ray: what the transform says now is
        // what the query has to find. Ten steps at 3 m/s come to about 0.96 m, so a volume left at
        // the start would be clearly behind.
        const Vec3 at = rider->transform().position();
        ASSERT_GT(at.x, 0.5f) << c.name;
        engine::RaycastHit hit;
        ASSERT_TRUE(world.Raycast(at + Vec3(0, 5, 0), Vec3(0, -1, 0), 10, ~0u, hit)) << c.name;
        // Compares the collider itself, since in the last case the rider and the cart are the same
        // object.
        EXPECT_EQ(hit.collider, &volume) << c.name;
        EXPECT_NEAR(hit.point.y, at.y + 0.5f, 1e-3f) << c.name;
    }
}

// Gravity is an acceleration whatever the mass: a body whose mass, gravity switch or world gravity
// changes mid-fall falls on at the rate it should from then on.
TEST(Rigidbody, AFallFollowsGravityThroughMassAndGravityChanges) {
    // One change made during a fall and the acceleration expected from then on.
    struct Change {
        const char* name;
        std::function<void(engine::PhysicsWorld&, engine::Rigidbody&)> apply;
        float accelerationAfter;
    };
    const Change changes[] = {
        {"mass 1 -> 20", [](engine::PhysicsWorld&, engine::Rigidbody& rb) { rb.SetMass(20); }, -9.81f},
        {"mass 1 -> 0.05", [](engine::PhysicsWorld&, engine::Rigidbody& rb) { rb.SetMass(0.05f); }, -9.81f},
        {"gravity switched off", [](engine::PhysicsWorld&, engine::Rigidbody& rb) { rb.useGravity = false; }, 0.0f},
        {"world gravity halved", [](engine::PhysicsWorld& w, engine::Rigidbody&) { w.SetGravity(Vec3(0, -4.905f, 0)); },
         -4.905f},
    };
    for (const Change& c : changes) {
        testing_support::TestEngine t;
        auto& world = ManualWorld(t);
        GameObject& ball = MakeBall(t.scene(), "ball", Vec3(0, 100, 0));
        for (int i = 0; i < 5; ++i) world.Step(kStep);
        c.apply(world, Body(ball));
        // This step takes in the change and is left out of the measurement, so the slope below
        // comes only from steps that began after it.
        world.Step(kStep);
        const float before = Body(ball).velocity().y;
        for (int i = 0; i < 10; ++i) world.Step(kStep);
        // Speed gained divided by time, over 0.32 s. At full gravity the speed changes by about
        // 3.14 m/s; a force still sized for the old mass would be off by a factor of 20 in the
        // mass cases.
        EXPECT_NEAR((Body(ball).velocity().y - before) / (10 * kStep), c.accelerationAfter, 0.01f) << c.name;
    }
}

// The platform's top is at 0.25 and the pusher stands on that height, its front face 0.25 m ahead
// of its centre. Moving 0.05 m a step, the pusher closes the 0.45 m gap to the ball after nine
// steps and drives it for the rest.
TEST(Rigidbody, KinematicMovePositionCarriesADynamicBody) {
    testing_support::TestEngine t;
    auto& world = ManualWorld(t);
    GameObject& platform = MakeBox(t.scene(), "platform", Vec3(0, 0, 0), Vec3(4, 0.5f, 4));
    auto& prb = platform.AddComponent<engine::Rigidbody>();
    prb.SetKinematic(true);
    GameObject& pusher = MakeBox(t.scene(), "pusher", Vec3(-1, 0.75f, 0), Vec3(0.5f, 1, 4));
    auto& pusherBody = pusher.AddComponent<engine::Rigidbody>();
    pusherBody.SetKinematic(true);
    GameObject& ball = MakeBall(t.scene(), "ball", Vec3(0, 0.6f, 0), 0.3f);
    for (int i = 0; i < 30; ++i) world.Step(kStep);  // settle on the platform
    for (int i = 1; i <= 40; ++i) {
        // The target is given anew before each step, as an absolute position: from -0.95 on the
        // first pass to 1.0 on the last.
        pusherBody.MovePosition(Vec3(-1 + 0.05f * static_cast<float>(i), 0.75f, 0));
        world.Step(kStep);
    }
    EXPECT_NEAR(pusher.transform().position().x, 1.0f, 1e-5f);
    // The face ends at x = 1.25, so a ball of radius 0.3 still ahead of it has its centre near
    // 1.55 or further.
    EXPECT_GT(ball.transform().position().x, 1.2f);  // pushed ahead of the pusher's face
}

TEST(Rigidbody, SleepsAtRestAndWakesForANewShot) {
    testing_support::TestEngine t;
    auto& world = ManualWorld(t);
    MakeBox(t.scene(), "ground", Vec3(0, -0.5f, 0), Vec3(50, 1, 50));
    GameObject& ball = MakeBall(t.scene(), "ball", Vec3(0, 0.1f, 0));
    // Stops as soon as the ball sleeps; 200 steps (6.4 s) are only the limit, and the assertion
    // after it tells the two ends apart.
    for (int i = 0; i < 200 && !Body(ball).IsSleeping(); ++i) world.Step(kStep);
    ASSERT_TRUE(Body(ball).IsSleeping());
    Body(ball).AddForce(Vec3(2, 0, 0), ForceMode::Impulse);
    // The impulse itself has to wake the body, before any step. A body left asleep would not move
    // in the loop below.
    EXPECT_FALSE(Body(ball).IsSleeping());
    for (int i = 0; i < 10; ++i) world.Step(kStep);
    // An impulse of 2 on mass 1 gives 2 m/s, or 0.64 m in ten steps without losses.
    EXPECT_GT(ball.transform().position().x, 0.3f);
}

TEST(Rigidbody, SlowRollingBallDoesNotFallAsleep) {
    testing_support::TestEngine t;
    auto& world = ManualWorld(t);
    MakeBox(t.scene(), "ground", Vec3(0, -0.5f, 0), Vec3(200, 1, 200));
    GameObject& ball = MakeBall(t.scene(), "ball", Vec3(0, 0.1f, 0));
    // Spin is not damped, so the ball is not braked through its rolling.
    Body(ball).angularDrag = 0;
    for (int i = 0; i < 20; ++i) world.Step(kStep);
    Body(ball).SetVelocity(Vec3(0.3f, 0, 0));
    // Well past the 2 s a resting body needs before it sleeps.
    const float start = ball.transform().position().x;
    // 150 steps are 4.8 s. At 0.3 m/s without losses the ball would cover 1.44 m, and half of that
    // is asked for below.
    for (int i = 0; i < 150; ++i) world.Step(kStep);
    EXPECT_FALSE(Body(ball).IsSleeping());
    EXPECT_GT(ball.transform().position().x - start, 0.3f * 150 * kStep * 0.5f);
}

TEST(Rigidbody, DisabledSupportWakesASleepingBody) {
    testing_support::TestEngine t;
    auto& world = ManualWorld(t);
    GameObject& ground = MakeBox(t.scene(), "ground", Vec3(0, -0.5f, 0), Vec3(10, 1, 10));
    GameObject& ball = MakeBall(t.scene(), "ball", Vec3(0, 0.1f, 0));
    for (int i = 0; i < 200 && !Body(ball).IsSleeping(); ++i) world.Step(kStep);
    ASSERT_TRUE(Body(ball).IsSleeping());
    // Nothing touches the ball directly. If losing its support did not wake it, it would hang at
    // 0.1; awake, it falls about 2 m in the 0.64 s that follow.
    ground.SetActive(false);
    for (int i = 0; i < 20; ++i) world.Step(kStep);
    EXPECT_LT(ball.transform().position().y, -1.0f);
}

// The floor is only 0.05 m thick. Tested at the end of the step alone, the ball would go from y =
// 3 to about -1.8 and never be seen touching it.
TEST(Rigidbody, ContinuousCollisionStopsAFastBallAtThinGround) {
    testing_support::TestEngine t;
    auto& world = ManualWorld(t);
    MakeBox(t.scene(), "floor", Vec3(0, 0, 0), Vec3(20, 0.05f, 20));
    GameObject& ball = MakeBall(t.scene(), "ball", Vec3(0, 3, 0), 0.1f);
    Body(ball).SetVelocity(Vec3(0, -150, 0));  // 4.8 m per step
    world.Step(kStep);
    world.Step(kStep);
    EXPECT_GT(ball.transform().position().y, -0.1f);
}

TEST(Rigidbody, IgnoredLayerPairsPassThrough) {
    testing_support::TestEngine t;
    auto& world = ManualWorld(t);
    GameObject& ground = MakeBox(t.scene(), "ground", Vec3(0, -0.5f, 0), Vec3(10, 1, 10));
    ground.layer = 12;
    GameObject& ball = MakeBall(t.scene(), "ball", Vec3(0, 0.5f, 0));
    ball.layer = engine::Layers::kBall;
    engine::Physics::IgnoreLayerCollision(12, engine::Layers::kBall);
    // The table is engine-wide: restore it whatever happens below.
    struct Restore {
        ~Restore() { engine::Physics::IgnoreLayerCollision(12, engine::Layers::kBall, false); }
    } restore;
    // Set as (12, ball) and asked as (ball, 12): a pair has no order.
    EXPECT_TRUE(engine::Physics::GetIgnoreLayerCollision(engine::Layers::kBall, 12));
    for (int i = 0; i < 30; ++i) world.Step(kStep);
    // A ball held up by the ground would stop at 0.1. Falling freely for 0.96 s, it is more than 4
    // m down.
    EXPECT_LT(ball.transform().position().y, -1.0f);
}

// A ball that rolled to sleep leaves the world and comes back for the same shot again: it must
// play it exactly as it did the first time, as a body new to the world.
TEST(Rigidbody, ABodyBackInTheWorldPlaysAShotAsANewOneDoes) {
    testing_support::TestEngine t;
    auto& world = ManualWorld(t);
    MakeBox(t.scene(), "ground", Vec3(0, -0.5f, 0), Vec3(50, 1, 50));
    GameObject& ball = MakeBall(t.scene(), "ball", Vec3(0, 0.1f, 0));
    Body(ball).drag = 2;
    Body(ball).angularDrag = 2;
    // Out of the world while the ground settles, so that the first shot also starts with the body
    // entering the world.
    ball.SetActive(false);
    // The ground settles in Bullet's tree of unmoving objects, as a course does long before a shot.
    for (int i = 0; i < 60; ++i) world.Step(kStep);
    // Runs one full shot from outside the world to rest and returns the position after each step.
    // Position, rotation and both velocities are set while the ball is inactive, so it enters the
    // world with the same visible state each time. Anything else kept from the last shot would
    // show up in the path.
    const auto shot = [&] {
        ball.transform().SetPosition(Vec3(0, 0.6f, 0));
        ball.transform().SetRotation(engine::Quat(1, 0, 0, 0));
        Body(ball).SetVelocity(Vec3(1.5f, 1, 0.5f));
        Body(ball).SetAngularVelocity(Vec3(0, 2, 0));
        ball.SetActive(true);
        std::vector<Vec3> path;
        for (int i = 0; i < 300; ++i) {
            world.Step(kStep);
            path.push_back(Body(ball).position());
        }
        // The first shot must end asleep, or the second would not test the return of a body that
        // had been sleeping.
        EXPECT_TRUE(Body(ball).IsSleeping()) << "the shot ends at rest";
        ball.SetActive(false);
        return path;
    };
    const std::vector<Vec3> first = shot();
    // Compares all 300 positions exactly, with no tolerance: a small difference at the first
    // bounce would grow over the roll and send the same shot somewhere else.
    EXPECT_EQ(shot(), first);
}

}  // namespace
