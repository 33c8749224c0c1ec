/*
 * Checks the predicted flight line: its points, the marker at an obstacle, the physics
 * continuation and when the path is computed again. Most tests call UpdateTrajectory directly and
 * read linePoints; the last two go through Show, SetVelocity and a frame, as a running scene does.
 * The line holds the launch point, then samples beginning at time 0, so its first two points
 * coincide. An obstacle cuts the samples short, and the marker's position, if there is a marker,
 * is added as the end.
 */
#include <gtest/gtest.h>

#include "course/ShotSimulationFixture.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/LineRenderer.h"
#include "golfers/Aimer.h"

using namespace sim_test;

namespace {

/// An aimer 2 m above the origin launching along +z and up, in a world with a shot simulation.
struct AimerFixture {
    // Must stay the first member: the constructor creates the aimer and the marker in this
    // simulation's scene, and members are initialised in order of declaration.
    ShotSimulation sim;
    Aimer& aimer;
    engine::GameObject& marker;
    const Vec3 p0{-10, 2, 0};
    const Vec3 v0{0, 5, 10};

    AimerFixture() : aimer(sim.t.Create("Aimer").AddComponent<Aimer>()), marker(sim.t.Create("AimerEnd")) {
        aimer.transform().SetPosition(p0);
        aimer.aimerEnd = &marker;
        aimer.aimerEndUp = &marker.transform();
        aimer.gravity = Vec3(0, -9.81f, 0);
        aimer.useGravity = true;
        aimer.raycast = true;
        aimer.hitLayerMask = engine::Layers::kDefaultRaycastLayers;
        aimer.physicsProjector = sim.projector;
    }
    /// A wall right in front of the launch point, so the very first sample's ray meets it.
    void WallAhead() {
        // The wall is centred 1 m ahead and 0.2 m thick, so its near face is at z = 0.9.
        engine::GameObject& wall = sim.t.Create("Wall");
        wall.transform().SetPosition(p0 + Vec3(0, 0.5f, 1.0f));
        wall.AddComponent<engine::BoxCollider>().SetSize(Vec3(4, 4, 0.2f));
        sim.t.Frame();
    }
    Vec3 Sample(float i) const { return aimer.Sim(p0, v0, i / glm::length(v0)); }
};

TEST(Aimer, WithoutAnObstacleTheLineHasFiftyOnePointsAndNoMarker) {
    AimerFixture f;
    f.aimer.transform().SetPosition(f.p0 + Vec3(0, 30, 0));  // high above everything
    const Vec3 start = f.p0 + Vec3(0, 30, 0);
    f.aimer.UpdateTrajectory(start, f.v0);
    // The launch point plus 50 samples, numbered 0 to 49.
    ASSERT_EQ(f.aimer.linePoints.size(), 51u);
    EXPECT_EQ(f.aimer.linePoints[0], start);
    EXPECT_EQ(f.aimer.linePoints[1], start);
    // Sample i is taken at time i / |v|, so the last comes at 49 / 11.18, about 4.4 s.
    EXPECT_EQ(f.aimer.GetLastPosition(), f.aimer.Sim(start, f.v0, 49 / glm::length(f.v0)));
    EXPECT_FALSE(f.marker.activeSelf());
}

TEST(Aimer, ObstacleAtTheFirstSampleEndsTheLineAtTheMarker) {
    AimerFixture f;
    f.WallAhead();
    f.aimer.UpdateTrajectory(f.p0, f.v0);
    // Launch point, sample 0 at the same place, then the marker, which stands at z = 0.6 and not
    // on the wall itself.
    ASSERT_EQ(f.aimer.linePoints.size(), 3u);
    EXPECT_EQ(f.aimer.linePoints[0], f.p0);
    EXPECT_EQ(f.aimer.linePoints[1], f.p0);
    EXPECT_EQ(f.aimer.linePoints[2], f.marker.transform().position());
    EXPECT_TRUE(f.marker.activeSelf());
    // 0.3 m off the wall along its normal, which faces the launch point.
    EXPECT_NEAR(f.marker.transform().position().z, 1.0f - 0.1f - 0.3f, 1e-3f);
    // The marker's up axis follows the wall's normal, which is -z here; a dot product of 1 means
    // the two directions agree.
    EXPECT_NEAR(glm::dot(f.marker.transform().up(), Vec3(0, 0, -1)), 1.0f, 1e-4f);
}

TEST(Aimer, PhysicsContinuationStartsAtTheLaunchPointWithNoVelocityWhenTheFirstSampleHits) {
    AimerFixture f;
    f.WallAhead();
    f.aimer.usePhysicsSim = true;
    f.aimer.UpdateTrajectory(f.p0, f.v0);
    // The continuation adds its own 51 points after the three of the cut line.
    ASSERT_EQ(f.aimer.linePoints.size(), 3u + 51u);
    EXPECT_EQ(f.aimer.linePoints[3], f.p0);
    EXPECT_EQ(f.aimer.linePoints[4], f.p0);
    const Vec3 later = f.aimer.linePoints.back();
    // Starting without velocity, the body can only fall: x and z stay at the launch point while y
    // drops.
    EXPECT_NEAR(later.x, f.p0.x, 1e-3f);
    EXPECT_NEAR(later.z, f.p0.z, 1e-3f);
    EXPECT_LT(later.y, f.p0.y);
}

TEST(Aimer, ContinuationWithoutAMarkerDoesNotReadBeforeTheLine) {
    AimerFixture f;
    f.WallAhead();
    f.aimer.aimerEnd = nullptr;
    f.aimer.usePhysicsSim = true;
    f.aimer.UpdateTrajectory(f.p0, f.v0);
    // Without a marker no end point is added, so the cut line has two points and the continuation
    // begins at index 2.
    ASSERT_EQ(f.aimer.linePoints.size(), 2u + 51u);
    EXPECT_EQ(f.aimer.linePoints[2], f.p0);
}

TEST(Aimer, WithoutGravityTheLineIsStraightAlongTheVelocity) {
    AimerFixture f;
    f.aimer.useGravity = false;
    f.aimer.raycast = false;
    f.aimer.UpdateTrajectory(f.p0, f.v0);
    ASSERT_EQ(f.aimer.linePoints.size(), 51u);
    const Vec3 dir = glm::normalize(f.v0);
    for (const Vec3& p : f.aimer.linePoints) {
        const Vec3 d = p - f.p0;
        // Taking away the part of d along the velocity leaves the distance from the straight line,
        // which must vanish for each point.
        EXPECT_NEAR(glm::length(d - dir * glm::dot(d, dir)), 0.0f, 1e-4f);
    }
    // The last sample comes at 49 / |v| seconds, and at speed |v| that is 49 m whatever the
    // velocity.
    EXPECT_NEAR(glm::length(f.aimer.GetLastPosition() - f.p0), 49.0f, 1e-3f);  // timeScale metres a sample
}

TEST(Aimer, HiddenMarkerStillCutsTheLineAtTheObstacle) {
    AimerFixture f;
    auto& line = f.aimer.gameObject().AddComponent<engine::LineRenderer>();
    f.aimer.aimerLine = &line;
    f.aimer.SetColor(engine::Color(1, 0.5f, 0), true);
    // The line starts at half opacity and fades to nothing at its far end.
    EXPECT_EQ(line.startColor, engine::Color(1, 0.5f, 0, 0.5f));
    EXPECT_EQ(line.endColor, engine::Color(1, 0.5f, 0, 0));
    f.WallAhead();
    f.aimer.showAimerEnd = false;
    f.aimer.Show();
    f.aimer.SetVelocity(f.v0);
    f.sim.t.Frame();
    EXPECT_FALSE(f.marker.activeSelf());
    ASSERT_EQ(f.aimer.linePoints.size(), 3u);
    EXPECT_EQ(line.positions(), f.aimer.linePoints);
    EXPECT_TRUE(line.enabled());
    // The marker is inactive but is still moved to the obstacle, since the line takes its end from
    // it.
    EXPECT_EQ(f.aimer.GetLastPosition(), f.marker.transform().position());
    f.aimer.Hide();
    EXPECT_TRUE(f.aimer.linePoints.empty());
    EXPECT_FALSE(line.enabled());
}

}  // namespace

namespace {
// Counts the calls and passes them on, so the line is still really computed. This relies on the
// aimer making its own updates through the virtual UpdateTrajectory.
struct CountingAimer : Aimer {
    int computed = 0;
    void UpdateTrajectory(const Vec3& p, const Vec3& v) override {
        ++computed;
        Aimer::UpdateTrajectory(p, v);
    }
};
}  // namespace

// While the aim holds still the path is not computed again; a new velocity, a move of the ball,
// a changed path setting or showing the aimer again does compute it.
TEST(Aimer, ThePathIsComputedAgainOnlyWhenTheAimChanges) {
    ShotSimulation sim;
    CountingAimer& aimer = sim.t.Create("Aimer").AddComponent<CountingAimer>();
    aimer.gravity = Vec3(0, -9.81f, 0);
    aimer.useGravity = true;
    aimer.Show();
    aimer.SetVelocity(Vec3(0, 5, 10));
    // Three frames with the same aim give one computation, made in the first of them.
    sim.t.Frame(3);
    EXPECT_EQ(aimer.computed, 1) << "held still";
    aimer.SetVelocity(Vec3(0, 5, 11));
    sim.t.Frame();
    EXPECT_EQ(aimer.computed, 2) << "a new velocity";
    aimer.transform().SetPosition(Vec3(1, 0, 0));
    sim.t.Frame();
    EXPECT_EQ(aimer.computed, 3) << "the ball moved";
    // A plain field with no setter, so the change can only be noticed when the next frame compares
    // it with the value used before.
    aimer.lineSteps = 20;
    sim.t.Frame();
    EXPECT_EQ(aimer.computed, 4) << "a path setting changed";
    EXPECT_EQ(aimer.linePoints.size(), 21u);
    aimer.Hide();
    // Hiding empties the line, so showing it must compute it again even though velocity, position
    // and settings are unchanged.
    aimer.Show();
    sim.t.Frame();
    EXPECT_EQ(aimer.computed, 5) << "shown again";
}
