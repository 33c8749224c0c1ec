/*
 * Checks how poses pass from parent to child, how the hierarchy is edited, how Euler angles and
 * quaternions convert, and how writes are counted. worldVersion belongs to one transform and also
 * changes when an ancestor moves. LatestVersion, LatestChange and LatestWatchedVersion are static
 * and shared by all transforms, so the tests compare them before and after a write instead of
 * expecting fixed numbers.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/scene/GameObject.h"
#include "support/TestEngine.h"

using namespace engine;

namespace {
// Compares each axis separately with room for float rounding. A failure is reported at a line in
// this helper, not at the caller's.
void ExpectNear(const Vec3& a, const Vec3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}
}  // namespace

TEST(Transform, ChildFollowsParentPose) {
    testing_support::TestEngine t;
    GameObject& parent = t.Create("parent");
    GameObject& child = t.Create("child");
    child.transform().SetParent(&parent.transform(), false);
    child.transform().SetLocalPosition({0, 0, 2});
    parent.transform().SetPosition({1, 0, 0});
    parent.transform().SetEulerAngles({0, 90, 0});
    // Scale applies first, then rotation, then position: the child's local (0, 0, 2) becomes (0,
    // 0, 4), the yaw turns it into (4, 0, 0), and the parent's position adds up to (5, 0, 0).
    parent.transform().SetLocalScale(Vec3(2));
    // Yaw 90 turns +z (forward) into +x (right) in our left-handed frame.
    ExpectNear(child.transform().position(), {5, 0, 0});
    ExpectNear(child.transform().forward(), {1, 0, 0});
    // The inverse undoes this backwards: (5, 0, 0) less the position is (4, 0, 0), turned back (0,
    // 0, 4), divided by the scale (0, 0, 2).
    ExpectNear(parent.transform().InverseTransformPoint(child.transform().position()), {0, 0, 2});
}

TEST(Transform, SetParentKeepsWorldPoseOnlyWhenAsked) {
    testing_support::TestEngine t;
    GameObject& parent = t.Create("parent");
    parent.transform().SetPosition({10, 0, 0});
    parent.transform().SetEulerAngles({0, 45, 0});
    GameObject& a = t.Create("a");
    GameObject& b = t.Create("b");
    a.transform().SetPosition({1, 2, 3});
    b.transform().SetPosition({1, 2, 3});
    // With true the local pose is recomputed so that the object stays where it is in the world.
    // With false the local numbers stay and are read relative to the new parent, so the object
    // jumps.
    a.transform().SetParent(&parent.transform(), true);
    b.transform().SetParent(&parent.transform(), false);
    ExpectNear(a.transform().position(), {1, 2, 3});
    ExpectNear(b.transform().localPosition(), {1, 2, 3});
    // b lands near (12.8, 2, 1.4), about 12 units away, far beyond the limit of 1.
    EXPECT_GT(glm::length(b.transform().position() - Vec3(1, 2, 3)), 1.0f);
    // Back to the root keeps the world pose.
    a.transform().SetParent(nullptr);
    ExpectNear(a.transform().position(), {1, 2, 3});
    // An object that leaves its parent is appended after the existing roots.
    EXPECT_EQ(t.scene().roots().back(), &a);
}

TEST(Transform, RefusesCycles) {
    testing_support::TestEngine t;
    LogCapture log;
    GameObject& a = t.Create("a");
    GameObject& b = t.Create("b");
    b.transform().SetParent(&a.transform());
    // a is already b's parent, so this would close a loop. The call is refused with a log message
    // and leaves a as a root.
    a.transform().SetParent(&b.transform());
    EXPECT_EQ(a.transform().parent(), nullptr);
    EXPECT_TRUE(log.Contains("descendant"));
}

TEST(Transform, EulerRoundTrip) {
    const Vec3 cases[] = {{0, 0, 0}, {10, 20, 30}, {-30, 200, 5}, {89, 0, 0}, {0, 359, 180}, {45, 45, 45}};
    for (const Vec3& e : cases) {
        const Quat q = QuatFromEuler(e);
        // Rotations are compared instead of angles, because different Euler triples can describe
        // the same rotation.
        const Quat back = QuatFromEuler(EulerFromQuat(q));
        // q and -q are the same rotation, so the dot product of two equal unit quaternions may be
        // 1 or -1; hence the absolute value.
        EXPECT_GT(std::abs(glm::dot(q, back)), 0.9999f) << e.x << "," << e.y << "," << e.z;
    }
    // z first, then x, then y: a roll followed by a pitch and a yaw.
    const Vec3 fwd = QuatFromEuler({-90, 0, 0}) * Vec3(0, 0, 1);
    // A pitch of -90 points forward straight up, so negative pitch looks up.
    ExpectNear(fwd, {0, 1, 0});
}

TEST(Transform, LookAtAndSiblings) {
    testing_support::TestEngine t;
    GameObject& o = t.Create("o");
    o.transform().SetPosition({0, 0, 0});
    // The argument is a point to look at, not a direction. With o at the origin the two coincide.
    o.transform().LookAt({0, 0, -5});
    ExpectNear(o.transform().forward(), {0, 0, -1});
    ExpectNear(o.transform().up(), {0, 1, 0});
    o.transform().LookAt({3, 0, 0});
    // The quarter turn that takes +z to +x also takes +x to -z.
    ExpectNear(o.transform().right(), {0, 0, -1});

    GameObject& p = t.Create("p");
    GameObject& c1 = t.scene().CreateObject("c1", p.transform());
    GameObject& c2 = t.scene().CreateObject("c2", p.transform());
    GameObject& c3 = t.scene().CreateObject("c3", p.transform());
    // The order is now c3, c1, c2, which moves c1 to index 1 and c2 to index 2.
    c3.transform().SetAsFirstSibling();
    EXPECT_EQ(p.transform().GetChild(0), &c3.transform());
    EXPECT_EQ(c1.transform().GetSiblingIndex(), 1);
    EXPECT_EQ(c2.transform().GetSiblingIndex(), 2);
    EXPECT_EQ(p.transform().Find("c2"), &c2.transform());
    GameObject& deep = t.scene().CreateObject("deep", c2.transform());
    // A slash descends one level, and each step must match a child of the one before: "c1/deep"
    // fails because deep is under c2.
    EXPECT_EQ(p.transform().Find("c2/deep"), &deep.transform());
    EXPECT_EQ(p.transform().Find("c1/deep"), nullptr);
}

TEST(Transform, WorldVersionChangesWhenAncestorMoves) {
    testing_support::TestEngine t;
    GameObject& p = t.Create("p");
    GameObject& c = t.scene().CreateObject("c", p.transform());
    const uint64_t before = c.transform().worldVersion();
    p.transform().SetPosition({0, 1, 0});
    // c's local pose was not touched, but anything cached against its version has to go stale when
    // p moves.
    EXPECT_NE(c.transform().worldVersion(), before);
}

// Marking stops at subtrees that are dirty already: a child whose pose nobody has read since the
// last move must still see every later move of an ancestor, in its version and in its pose.
TEST(Transform, EveryAncestorMoveReachesAnUnreadGrandchild) {
    testing_support::TestEngine t;
    GameObject& g = t.Create("g");
    GameObject& p = t.scene().CreateObject("p", g.transform());
    GameObject& c = t.scene().CreateObject("c", p.transform());
    c.transform().SetLocalPosition({0, 0, 1});
    // Reading the pose brings c up to date, so the first move below starts from a clean subtree.
    // Later moves meet one that is still dirty, because the loop reads only the version.
    EXPECT_EQ(c.transform().position(), Vec3(0, 0, 1));
    for (int move = 1; move <= 3; ++move) {
        const uint64_t seen = c.transform().worldVersion();
        g.transform().SetPosition({static_cast<float>(move), 0, 0});
        EXPECT_NE(c.transform().worldVersion(), seen) << "move " << move;
    }
    p.transform().SetLocalPosition({0, 2, 0});
    // 3 comes from g's last move, 2 from p and 1 from c itself. Whole numbers and plain
    // translations are exact in float, so == is enough.
    EXPECT_EQ(c.transform().position(), Vec3(3, 2, 1));
}

// The still-screen check reads LatestChange: a script re-writing the pose it holds must not count
// as motion, while physics still sees every write (LatestVersion), since a write teleports a body.
TEST(Transform, OnlyANewValueCountsAsAChangeWhileEveryWriteCountsAsAVersion) {
    testing_support::TestEngine t;
    GameObject& parent = t.Create("parent");
    GameObject& o = t.Create("o");
    o.transform().SetParent(&parent.transform(), false);
    parent.transform().SetPosition(Vec3(1, 2, 3));
    parent.transform().SetRotation(QuatFromEuler(Vec3(0, 30, 0)));
    o.transform().SetLocalPosition(Vec3(0.5f, 0, 0));
    o.transform().SetLocalRotation(QuatFromEuler(Vec3(10, 0, 0)));
    o.transform().SetLocalScale(Vec3(2));
    Transform& x = o.transform();
    // The rows share one transform and run in order. The first three write back exactly what they
    // read; the others each differ from the current value, the last one going from scale 2 to 3.
    const struct {
        const char* name;
        std::function<void()> write;
        bool changes;
    } cases[] = {
        {"the same local position", [&] { x.SetLocalPosition(x.localPosition()); }, false},
        {"the same local rotation", [&] { x.SetLocalRotation(x.localRotation()); }, false},
        {"the same local scale", [&] { x.SetLocalScale(x.localScale()); }, false},
        {"a new local position", [&] { x.SetLocalPosition(x.localPosition() + Vec3(0, 1, 0)); }, true},
        {"a new world rotation", [&] { x.SetRotation(QuatFromEuler(Vec3(0, 0, 45))); }, true},
        {"a new scale", [&] { x.SetLocalScale(Vec3(3)); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Read right before the write, because any transform's write can advance these shared
        // counters.
        const uint64_t version = Transform::LatestVersion(), change = Transform::LatestChange();
        c.write();
        EXPECT_GT(Transform::LatestVersion(), version) << "every write is a version";
        EXPECT_EQ(Transform::LatestChange() != change, c.changes);
    }
}

// Physics skips its sync while no watched transform moved: a write counts as watched exactly when
// it moves a watched transform, through the hierarchy as it is at the time of the write.
TEST(Transform, AWriteCountsAsWatchedExactlyWhenItMovesAWatchedTransform) {
    testing_support::TestEngine t;
    Transform& parent = t.Create("parent").transform();
    Transform& watched = t.Create("watched").transform();
    Transform& below = t.Create("below").transform();
    Transform& sibling = t.Create("sibling").transform();
    Transform& elsewhere = t.Create("elsewhere").transform();
    watched.SetParent(&parent, false);
    below.SetParent(&watched, false);
    sibling.SetParent(&parent, false);
    watched.AddWatcher();
    // Shifts the transform by 1 along x, so the write always brings a new value, and tells whether
    // the watched counter moved.
    const auto counts = [](Transform& written) {
        const uint64_t before = Transform::LatestWatchedVersion();
        written.SetLocalPosition(written.localPosition() + Vec3(1, 0, 0));
        return Transform::LatestWatchedVersion() != before;
    };
    // Each row builds on the hierarchy the earlier ones left. Once watched is under elsewhere,
    // writing parent no longer counts; when elsewhere is later put under parent, the chain is
    // parent, elsewhere, watched, and the same write counts again.
    const struct {
        const char* name;
        std::function<void()> setUp;
        Transform* written;
        bool watches;
    } cases[] = {
        {"the watched transform", [] {}, &watched, true},
        {"its parent", [] {}, &parent, true},
        {"a child of it", [] {}, &below, false},
        {"a sibling", [] {}, &sibling, false},
        {"another root", [] {}, &elsewhere, false},
        {"its old parent after it moved elsewhere", [&] { watched.SetParent(&elsewhere); }, &parent, false},
        {"its new parent", [] {}, &elsewhere, true},
        {"an unwatched object put under it", [&] { sibling.SetParent(&watched); }, &sibling, false},
        {"an object its parent was put under", [&] { elsewhere.SetParent(&parent); }, &parent, true},
        {"its parent once nothing watches it", [&] { watched.RemoveWatcher(); }, &elsewhere, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Runs before counts takes its starting value, so the reparenting itself is not mistaken
        // for the write under test.
        c.setUp();
        EXPECT_EQ(counts(*c.written), c.watches);
    }
    // watched went away from parent, came back through elsewhere and was then unwatched; a total
    // not adjusted at one of these steps would show up here.
    EXPECT_EQ(parent.watchersBelow(), 0u);
}
