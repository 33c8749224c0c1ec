/*
 * Checks which collider a ray reports first, and where, under different masks, lengths, trigger
 * settings and poses. Most tests cast straight down on the stack built by RayFixture, so the
 * expected hit follows from the heights of the boxes. No test here steps the world: queries must
 * see objects as their transforms stand at the time of the call.
 */
#include <gtest/gtest.h>

#include "PhysicsFixtures.h"
#include "engine/physics/Physics.h"

using namespace physics_test;
using engine::Layers;
using engine::RaycastHit;

namespace {

// From above, the stack at the origin is water (a trigger, top at 3.1), rock (top at 1.5) and
// ground (top at 0). Rock reaches 0.5 m and water 1 m to each side, so a ray at x = z = 5 meets
// only the ground. `t` and `world` come first because the members below are initialised from them
// in order.
struct RayFixture {
    testing_support::TestEngine t;
    engine::PhysicsWorld& world = ManualWorld(t);
    GameObject& ground = MakeBox(t.scene(), "ground", Vec3(0, -0.5f, 0), Vec3(20, 1, 20));
    GameObject& rock = MakeBox(t.scene(), "rock", Vec3(0, 1, 0), Vec3(1, 1, 1));
    GameObject& water = MakeBox(t.scene(), "water", Vec3(0, 3, 0), Vec3(2, 0.2f, 2), true);
    RayFixture() {
        rock.layer = Layers::kGolfer;
        water.layer = Layers::kWater;
    }
};

TEST(Raycast, MissesAnObjectOutsideTheMaskAndHitsOneInside) {
    RayFixture f;
    RaycastHit hit;
    const uint32_t groundOnly = Layers::GetMask({"Default"});
    ASSERT_TRUE(f.world.Raycast(Vec3(0, 10, 0), Vec3(0, -1, 0), 100, groundOnly, hit));
    EXPECT_EQ(hit.collider->gameObject().name, "ground");
    EXPECT_NEAR(hit.point.y, 0, 1e-3f);
    EXPECT_NEAR(hit.distance, 10, 1e-3f);
    EXPECT_NEAR(hit.normal.y, 1, 1e-4f);

    // The direction has length 2, yet the hit is still the rock's top face: callers need not pass
    // a unit vector.
    ASSERT_TRUE(f.world.Raycast(Vec3(0, 10, 0), Vec3(0, -2, 0), 100, groundOnly | (1u << Layers::kGolfer), hit));
    EXPECT_EQ(hit.collider->gameObject().name, "rock");
    EXPECT_NEAR(hit.point.y, 1.5f, 1e-3f);
}

TEST(Raycast, StopsAtItsMaximumLength) {
    RayFixture f;
    RaycastHit hit;
    // A value no hit could give, so a write on a miss would show.
    hit.distance = -7;
    EXPECT_FALSE(f.world.Raycast(Vec3(5, 6, 5), Vec3(0, -1, 0), 5, Layers::kDefaultRaycastLayers, hit));
    EXPECT_EQ(hit.distance, -7);  // untouched on a miss
    // The ground is 6 m below the start: a length of 5 falls short and 6.01 just reaches it. A
    // length of zero is a plain miss, not an error.
    EXPECT_TRUE(f.world.Raycast(Vec3(5, 6, 5), Vec3(0, -1, 0), 6.01f, Layers::kDefaultRaycastLayers, hit));
    EXPECT_FALSE(f.world.Raycast(Vec3(5, 6, 5), Vec3(0, -1, 0), 0, Layers::kDefaultRaycastLayers, hit));
}

TEST(Raycast, TriggersCountUnlessTheQueryOrWorldSaysOtherwise) {
    RayFixture f;
    RaycastHit hit;
    const uint32_t all = ~0u;
    ASSERT_TRUE(f.world.Raycast(Vec3(0, 10, 0), Vec3(0, -1, 0), 100, all, hit));
    EXPECT_EQ(hit.collider->gameObject().name, "water");
    ASSERT_TRUE(f.world.Raycast(Vec3(0, 10, 0), Vec3(0, -1, 0), 100, all, hit, engine::QueryTriggerInteraction::Ignore));
    EXPECT_EQ(hit.collider->gameObject().name, "rock");
    // The world's switch applies to a query that names no trigger rule of its own.
    f.world.queriesHitTriggers = false;
    ASSERT_TRUE(f.world.Raycast(Vec3(0, 10, 0), Vec3(0, -1, 0), 100, all, hit));
    EXPECT_EQ(hit.collider->gameObject().name, "rock");
}

TEST(Raycast, DefaultLayersLeaveOutIgnoreRaycast) {
    RayFixture f;
    f.rock.layer = Layers::kIgnoreRaycast;
    // Takes the water out of the way, so the ground can be the first hit only if the rock's layer
    // is skipped.
    f.water.SetActive(false);
    RaycastHit hit;
    ASSERT_TRUE(f.world.Raycast(Vec3(0, 10, 0), Vec3(0, -1, 0), 100, Layers::kDefaultRaycastLayers, hit));
    EXPECT_EQ(hit.collider->gameObject().name, "ground");
}

TEST(Raycast, FromInsideABallDoesNotHitThatBall) {
    RayFixture f;
    GameObject& ball = MakeBall(f.t.scene(), "ball", Vec3(5, 0.1f, 5));
    RaycastHit hit;
    // The ray starts at the ball's centre, 0.1 m above the ground. Game code can thus look for the
    // ground under a ball without finding the ball itself.
    ASSERT_TRUE(f.world.Raycast(ball.transform().position(), Vec3(0, -1, 0), 5, Layers::kDefaultRaycastLayers, hit));
    EXPECT_EQ(hit.collider->gameObject().name, "ground");
    EXPECT_EQ(hit.rigidbody(), nullptr);
}

TEST(Raycast, HitsABodyAndReportsItsRigidbody) {
    RayFixture f;
    GameObject& ball = MakeBall(f.t.scene(), "ball", Vec3(5, 0.1f, 5));
    RaycastHit hit;
    ASSERT_TRUE(f.world.Raycast(Vec3(5, 5, 5), Vec3(0, -1, 0), 10, Layers::kDefaultRaycastLayers, hit));
    EXPECT_EQ(hit.rigidbody(), &Body(ball));
    EXPECT_EQ(hit.transform(), &ball.transform());
    // The ball's top: centre at 0.1 plus the radius of 0.1.
    EXPECT_NEAR(hit.point.y, 0.2f, 1e-3f);
}

TEST(Raycast, SeesAColliderMovedThisFrame) {
    RayFixture f;
    f.rock.transform().SetPosition(Vec3(4, 1, 0));
    RaycastHit hit;
    ASSERT_TRUE(f.world.Raycast(Vec3(4, 10, 0), Vec3(0, -1, 0), 100, ~0u, hit));
    EXPECT_EQ(hit.collider->gameObject().name, "rock");
}

TEST(Raycast, SeesAColliderWhoseNewParentMoved) {
    RayFixture f;
    RaycastHit hit;
    // Put under an object that has no collider of its own, which moves after a query.
    GameObject& holder = f.t.Create("holder");
    f.rock.transform().SetParent(&holder.transform());
    ASSERT_TRUE(f.world.Raycast(Vec3(0, 10, 0), Vec3(0, -1, 0), 100, ~0u, hit, engine::QueryTriggerInteraction::Ignore));
    EXPECT_EQ(hit.collider->gameObject().name, "rock");
    // Only the holder moves; the rock's local position stays as it was. The query must still find
    // the rock at x = 4, so watching the collider's own transform for changes would not be enough.
    holder.transform().SetPosition(Vec3(4, 0, 0));
    ASSERT_TRUE(f.world.Raycast(Vec3(4, 10, 0), Vec3(0, -1, 0), 100, ~0u, hit));
    EXPECT_EQ(hit.collider->gameObject().name, "rock");
}

TEST(Raycast, FacadeUsesTheActiveScenesWorld) {
    RayFixture f;
    RaycastHit hit;
    // Mask, length and world are left out here; the ground reaches 10 m to each side, so (7, 7) is
    // still above it.
    ASSERT_TRUE(engine::Physics::Raycast(Vec3(7, 10, 7), Vec3(0, -1, 0), hit));
    EXPECT_EQ(hit.collider->gameObject().name, "ground");
}

TEST(Raycast, BadInputIsRefused) {
    RayFixture f;
    RaycastHit hit;
    // A zero direction, a direction with NaN and a NaN length each throw instead of passing for a
    // miss.
    EXPECT_THROW(f.world.Raycast(Vec3(0), Vec3(0), 10, ~0u, hit), std::invalid_argument);
    EXPECT_THROW(f.world.Raycast(Vec3(0), Vec3(NAN, 0, 0), 10, ~0u, hit), std::invalid_argument);
    EXPECT_THROW(f.world.Raycast(Vec3(0), Vec3(0, -1, 0), NAN, ~0u, hit), std::invalid_argument);
}

}  // namespace
