/*
 * Moves balls and trigger volumes into and out of each other and compares the callbacks with an
 * exact log. Recorder components append entries of the form receiver>event:other to a shared list,
 * so one comparison covers who was told, how often and in which order. The worlds are stepped by
 * hand, and the changes under test (moving, scaling, disabling, destroying, silencing) are made
 * between steps or inside a handler. Extra steps after a change show that its event is not
 * repeated.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "PhysicsFixtures.h"

using namespace physics_test;

namespace {

/// A ball flying along +x through a trigger box; both sides record their callbacks.
struct TriggerFixture {
    testing_support::TestEngine t;
    engine::PhysicsWorld& world = ManualWorld(t);
    std::vector<std::string> log;
    // Created before the ball, so its collider has the lower serial and its callbacks come first
    // in each pair. It spans x from 1.5 to 2.5, which a ball of radius 0.1 touches while its
    // centre is between 1.4 and 2.6.
    GameObject& volume = MakeBox(t.scene(), "volume", Vec3(2, 0, 0), Vec3(1, 1, 1), true);
    GameObject& ball = MakeBall(t.scene(), "ball", Vec3(0, 0, 0), 0.1f);

    TriggerFixture() {
        // Without gravity the ball stays on the line y = 0 and cannot drop out of the volume.
        world.SetGravity(Vec3(0));
        volume.tag = "Water";
        volume.AddComponent<Recorder>().log = &log;
        ball.AddComponent<Recorder>().log = &log;
        Body(ball).SetVelocity(Vec3(5, 0, 0));
    }
    void Steps(int n) {
        for (int i = 0; i < n; ++i) world.Step(kStep);
    }
    // Leaves the ball in the volume right after the step that reported it. Two entries are
    // required because both sides hear of the enter in that same step. The limit of 100 steps ends
    // the loop if no event ever comes.
    void StepUntilInside() {
        for (int i = 0; i < 100 && log.empty(); ++i) world.Step(kStep);
        ASSERT_EQ(log.size(), 2u);
    }
};

TEST(Trigger, EnterAndExitArriveOnceEachInOrderOnBothSides) {
    TriggerFixture f;
    f.Steps(40);  // 6.4 m: through the volume and out
    EXPECT_EQ(f.log, (std::vector<std::string>{"volume>enter:ball", "ball>enter:volume", "volume>exit:ball",
                                               "ball>exit:volume"}));
    EXPECT_GT(f.ball.transform().position().x, 5.0f);  // a trigger does not stop the ball
}

TEST(Trigger, EventsAreDeliveredAfterTheStepWithTheWorldSettled) {
    TriggerFixture f;
    std::vector<float> seenX;
    struct Probe : engine::Component {
        std::vector<float>* seen;
        void OnTriggerEnter(engine::Collider&) override { seen->push_back(transform().position().x); }
    };
    f.ball.AddComponent<Probe>().seen = &seenX;
    // This stops on the step that delivered the enter, so the body's position read below is still
    // that step's result; one more step would move it by about 0.16 m.
    f.StepUntilInside();
    ASSERT_EQ(seenX.size(), 1u);
    // The transform already shows the step's result when the callback runs.
    EXPECT_EQ(seenX[0], Body(f.ball).position().x);
}

TEST(Trigger, DestroyingAnObjectInsideAVolumeEndsTheOverlapOnce) {
    TriggerFixture f;
    f.StepUntilInside();
    engine::Destroy(&f.ball);
    f.t.Frame();  // destruction happens at the end of the frame
    f.Steps(5);
    // The survivor is told of the exit, the destroyed ball is not. The five further steps would
    // expose a second exit.
    EXPECT_EQ(f.log, (std::vector<std::string>{"volume>enter:ball", "ball>enter:volume", "volume>exit:ball"}));
}

TEST(Trigger, DestroyingTheVolumeAroundABallTellsTheBall) {
    TriggerFixture f;
    f.StepUntilInside();
    engine::Destroy(&f.volume);
    f.t.Frame();
    f.Steps(5);
    EXPECT_EQ(f.log, (std::vector<std::string>{"volume>enter:ball", "ball>enter:volume", "ball>exit:volume"}));
}

TEST(Trigger, DeactivatingInsideAVolumeBalancesAndReactivatingEntersAgain) {
    TriggerFixture f;
    f.StepUntilInside();
    f.world.SetGravity(Vec3(0));
    // The ball has to stay where it is, or it would not be inside the volume when it is switched
    // on again.
    Body(f.ball).SetVelocity(Vec3(0));
    f.ball.SetActive(false);
    // No step has run since SetActive, so both exits must have been delivered by that call itself.
    // The enters after reactivation, by contrast, are looked for after a step.
    EXPECT_EQ(f.log.size(), 4u);
    EXPECT_EQ(f.log[2], "volume>exit:ball");
    EXPECT_EQ(f.log[3], "ball>exit:volume");
    f.Steps(2);
    f.ball.SetActive(true);
    f.Steps(1);
    ASSERT_EQ(f.log.size(), 6u);
    EXPECT_EQ(f.log[4], "volume>enter:ball");
    EXPECT_EQ(f.log[5], "ball>enter:volume");
}

TEST(Trigger, SwitchingTheColliderOffInsideEndsTheOverlap) {
    TriggerFixture f;
    f.StepUntilInside();
    // Both objects stay active and only the collider goes, so unlike after a destruction both
    // sides hear the exit.
    f.volume.GetComponent<engine::BoxCollider>()->SetEnabled(false);
    f.Steps(3);
    EXPECT_EQ(f.log, (std::vector<std::string>{"volume>enter:ball", "ball>enter:volume", "volume>exit:ball",
                                               "ball>exit:volume"}));
}

TEST(Trigger, HandlerThatDeactivatesTheOtherSideSkipsItsPendingEnter) {
    TriggerFixture f;
    struct Killer : engine::Component {
        // The fixture's Recorder was added to the volume earlier and logs the enter before this
        // handler runs. Deactivating the ball then ends the overlap for the volume, which had
        // heard its beginning.
        void OnTriggerEnter(engine::Collider& other) override { other.gameObject().SetActive(false); }
    };
    // The volume's components run first (lower collider serial): its handler removes the ball
    // before the ball hears of the enter, so the ball must hear neither enter nor exit.
    f.volume.AddComponent<Killer>();
    // 20 steps would carry a ball that was still active right through the volume, so a late event
    // for it would show in the log.
    f.Steps(20);
    EXPECT_EQ(f.log, (std::vector<std::string>{"volume>enter:ball", "volume>exit:ball"}));
}

TEST(Trigger, StaticTriggerAndStaticColliderDoNotReport) {
    testing_support::TestEngine t;
    auto& world = ManualWorld(t);
    std::vector<std::string> log;
    GameObject& volume = MakeBox(t.scene(), "volume", Vec3(0), Vec3(2), true);
    volume.AddComponent<Recorder>().log = &log;
    // The rock lies wholly inside the volume, yet neither object has a Rigidbody, and such a pair
    // is not reported. A kinematic body on one side is enough, as the next test shows.
    MakeBox(t.scene(), "rock", Vec3(0), Vec3(1));
    world.Step(kStep);
    EXPECT_TRUE(log.empty());
}

TEST(Trigger, KinematicBallOnATeeInsideARingReportsEnter) {
    testing_support::TestEngine t;
    auto& world = ManualWorld(t);
    std::vector<std::string> log;
    GameObject& ring = MakeBox(t.scene(), "ring", Vec3(0), Vec3(2), true);
    ring.AddComponent<Recorder>().log = &log;
    GameObject& ball = MakeBall(t.scene(), "ball", Vec3(0.5f, 0, 0));
    Body(ball).SetKinematic(true);
    world.Step(kStep);
    EXPECT_EQ(log, (std::vector<std::string>{"ring>enter:ball"}));
}

TEST(Trigger, RingAppearingAroundAnIdleKinematicBallReportsEnter) {
    testing_support::TestEngine t;
    auto& world = ManualWorld(t);
    std::vector<std::string> log;
    GameObject& ball = MakeBall(t.scene(), "ball", Vec3(0.5f, 0, 0));
    Body(ball).SetKinematic(true);
    for (int i = 0; i < 20; ++i) world.Step(kStep);  // long idle on its tee
    GameObject& ring = MakeBox(t.scene(), "ring", Vec3(0), Vec3(2), true);
    // At scale zero the box shrinks to its centre, 0.5 m from the ball, so nothing overlaps yet.
    // Since the ball does not move, only the ring's growth can bring about the enter.
    ring.transform().SetLocalScale(Vec3(0));
    ring.AddComponent<Recorder>().log = &log;
    for (int i = 0; i < 20; ++i) world.Step(kStep);
    EXPECT_TRUE(log.empty());
    ring.transform().SetLocalScale(Vec3(1));
    world.Step(kStep);
    EXPECT_EQ(log, (std::vector<std::string>{"ring>enter:ball"}));
    for (int i = 0; i < 20; ++i) world.Step(kStep);
    // Teleported out and back after idling: exit, then enter again.
    ball.transform().SetPosition(Vec3(10, 0, 0));
    world.Step(kStep);
    // The ball idles outside as well, so that its return is also a move made from rest.
    for (int i = 0; i < 20; ++i) world.Step(kStep);
    ball.transform().SetPosition(Vec3(0.5f, 0, 0));
    world.Step(kStep);
    EXPECT_EQ(log, (std::vector<std::string>{"ring>enter:ball", "ring>exit:ball", "ring>enter:ball"}));
}

/// A kinematic ball resting on a trigger volume's corner, just inside it, while a rock moved every
/// step keeps the world awake (as rocking rocks do on a course); then one side changes so that the
/// two no longer meet although their bounds still do.
struct RestingOverlapCase {
    // Also becomes part of the generated test's name, where GoogleTest accepts only letters,
    // digits and underscores.
    const char* name;
    // Called once between steps; a case alters one of the two objects and ignores the other.
    std::function<void(GameObject& volume, GameObject& ball)> change;
};

// GoogleTest finds this overload by argument lookup and prints the case's name in place of its raw
// bytes.
void PrintTo(const RestingOverlapCase& c, std::ostream* os) { *os << c.name; }

class OverlapAtRest : public testing::TestWithParam<RestingOverlapCase> {};

TEST_P(OverlapAtRest, HoldsUntilEitherSideChangesAndThenEnds) {
    testing_support::TestEngine t;
    auto& world = ManualWorld(t);
    std::vector<std::string> log;
    GameObject& volume = MakeBox(t.scene(), "volume", Vec3(0), Vec3(2), true);
    volume.AddComponent<Recorder>().log = &log;
    // The centre is 0.05 m past the corner on x and on y, and 0.05 × √2 is about 0.071, less than
    // the ball's radius of 0.1.
    GameObject& ball = MakeBall(t.scene(), "ball", Vec3(1.05f, 1.05f, 0));  // 0.07 m from the corner
    Body(ball).SetKinematic(true);
    GameObject& rock = MakeBox(t.scene(), "rock", Vec3(0, 0, 20), Vec3(1));
    const auto steps = [&](int n) {
        for (int i = 0; i < n; ++i) {
            // The offset alternates between 0 and 0.01. A run of 20 ends on 0.01 and the next
            // begins at 0, so the rock moves on the first step after a change too. At z = 20 it
            // cannot touch the pair.
            rock.transform().SetPosition(Vec3(0.01f * static_cast<float>(i % 2), 0, 20));
            world.Step(kStep);
        }
    };
    steps(20);
    // A single enter after 20 steps: an overlap at rest must neither repeat nor flicker.
    EXPECT_EQ(log, (std::vector<std::string>{"volume>enter:ball"}));
    GetParam().change(volume, ball);
    steps(3);
    EXPECT_EQ(log, (std::vector<std::string>{"volume>enter:ball", "volume>exit:ball"}));
}

// Each case opens a gap between corner and ball that only an exact shape test can see. For the
// ball moved to 1.08 the distance is 0.08 × √2, about 0.113 and more than the radius of 0.1, while
// its bounds still begin at 0.98, inside the volume's edge at 1.
INSTANTIATE_TEST_SUITE_P(
    Trigger, OverlapAtRest,
    testing::Values(
        RestingOverlapCase{"BallMovedOffTheCorner",
                           [](GameObject&, GameObject& ball) { ball.transform().SetPosition(Vec3(1.08f, 1.08f, 0)); }},
        RestingOverlapCase{"VolumeMovedOffTheBall",
                           [](GameObject& volume, GameObject&) {
                               // The corner moves to 0.97, which leaves the same gap of 0.08 on
                               // each axis as moving the ball does.
                               volume.transform().SetPosition(Vec3(-0.03f, -0.03f, 0));
                           }},
        RestingOverlapCase{"VolumeTurned",
                           [](GameObject& volume, GameObject&) {
                               // A flat face now looks towards the ball, 1 m from the centre,
                               // while the ball is about 1.48 m away. The volume's bounds grow to
                               // 1.41 and still take in the ball.
                               volume.transform().SetRotation(glm::angleAxis(glm::radians(45.0f), Vec3(0, 0, 1)));
                           }},
        RestingOverlapCase{"VolumeShrunk",
                           [](GameObject& volume, GameObject&) {
                               // The corner moves to 0.95, so the distance becomes 0.1 × √2, about
                               // 0.141.
                               volume.GetComponent<engine::BoxCollider>()->SetSize(Vec3(1.9f));
                           }},
        RestingOverlapCase{"BallShrunk",
                           [](GameObject&, GameObject& ball) {
                               // The distance stays at about 0.071 and the radius drops below it.
                               ball.GetComponent<engine::SphereCollider>()->SetRadius(0.05f);
                           }}),
    [](const testing::TestParamInfo<RestingOverlapCase>& info) { return std::string(info.param.name); });

TEST(Trigger, ScaledUpRingStartsOverlapping) {
    testing_support::TestEngine t;
    auto& world = ManualWorld(t);
    // This ball is dynamic, unlike the kinematic one above, and would fall away from the ring
    // under gravity.
    world.SetGravity(Vec3(0));
    std::vector<std::string> log;
    GameObject& ring = MakeBox(t.scene(), "ring", Vec3(0), Vec3(2), true);
    ring.transform().SetLocalScale(Vec3(0));
    ring.AddComponent<Recorder>().log = &log;
    MakeBall(t.scene(), "ball", Vec3(0.6f, 0, 0));
    world.Step(kStep);
    EXPECT_TRUE(log.empty());
    ring.transform().SetLocalScale(Vec3(1));
    world.Step(kStep);
    EXPECT_EQ(log, (std::vector<std::string>{"ring>enter:ball"}));
}

}  // namespace

namespace {

TEST(Trigger, SimultaneousEntersArriveInColliderCreationOrder) {
    testing_support::TestEngine t;
    auto& world = ManualWorld(t);
    world.SetGravity(Vec3(0));
    std::vector<std::string> log;
    // Created in the order c, a, b: names must not decide the order, creation does.
    for (const char* name : {"c", "a", "b"}) {
        // The letters give z = 2, 0 and 1, so creation order differs from the order along z as
        // well as from that of the names.
        GameObject& ball = MakeBall(t.scene(), name, Vec3(0, 0, static_cast<float>(name[0] - 'a')));
        Body(ball).SetVelocity(Vec3(5, 0, 0));
    }
    GameObject& volume = MakeBox(t.scene(), "volume", Vec3(1, 0, 1), Vec3(1, 1, 4), true);
    volume.AddComponent<Recorder>().log = &log;
    // The balls share x and speed and reach the volume's face at x = 0.5 together. The loop ends
    // on the first step that logs something, so all three enters must come from that one step.
    for (int i = 0; i < 20 && log.empty(); ++i) world.Step(kStep);
    EXPECT_EQ(log, (std::vector<std::string>{"volume>enter:c", "volume>enter:a", "volume>enter:b"}));
}

TEST(Trigger, TurningAColliderIntoATriggerStopsItPushing) {
    testing_support::TestEngine t;
    auto& world = ManualWorld(t);
    std::vector<std::string> log;
    GameObject& floor = MakeBox(t.scene(), "floor", Vec3(0, -0.5f, 0), Vec3(10, 1, 10));
    floor.AddComponent<Recorder>().log = &log;
    GameObject& ball = MakeBall(t.scene(), "ball", Vec3(0, 0.1f, 0));
    for (int i = 0; i < 5; ++i) world.Step(kStep);
    EXPECT_EQ(log, (std::vector<std::string>{"floor>contact:ball"}));
    floor.GetComponent<engine::BoxCollider>()->SetTrigger(true);
    for (int i = 0; i < 10; ++i) world.Step(kStep);
    // Ten steps of free fall are about half a metre, which puts the ball below the floor's top but
    // still inside its 1 m thickness. That is why an enter is expected and no exit.
    EXPECT_LT(ball.transform().position().y, -0.1f);
    EXPECT_EQ(log, (std::vector<std::string>{"floor>contact:ball", "floor>enter:ball"}));
}

}  // namespace

namespace {

/// Balls dropped in a tight heap onto rolling ground with, as on a course, a trigger copy of the
/// ground; where the balls are after two seconds, and what the copy heard.
struct HeapOnGround {
    testing_support::TestEngine t;
    engine::PhysicsWorld& world = ManualWorld(t);
    std::vector<std::string> log;
    std::vector<GameObject*> balls;

    explicit HeapOnGround(bool silentCopy) {
        GameObject& ground = MakeTerrain(t.scene(), Vec3(-10, -1, -10), 33,
                                         [](int x, int z) { return 0.05f * static_cast<float>((x * 7 + z * 3) % 5); });
        auto& copy = ground.AddComponent<engine::TerrainCollider>();
        // Has to come before SetSilent, which throws on a collider that is not a trigger.
        copy.SetTrigger(true);
        copy.SetSilent(silentCopy);
        // The solid collider and its copy are on the same object, so this one log receives solid
        // contacts as well as trigger events.
        ground.AddComponent<Recorder>().log = &log;
        for (int i = 0; i < 12; ++i) {
            // Neighbours in the heap differ by 0.15 on one axis and 0.07 in z, a distance of about
            // 0.166. With a diameter of 0.16 they start just short of touching and collide as soon
            // as they are disturbed.
            const Vec3 at(0.15f * static_cast<float>(i % 3), 0.5f + 0.15f * static_cast<float>(i / 3),
                          0.07f * static_cast<float>(i % 2));
            balls.push_back(&MakeBall(t.scene(), "ball" + std::to_string(i), at, 0.08f));
        }
    }
    /// Enters and exits the ground heard (its solid contacts aside).
    long Overlaps() const {
        return std::count_if(log.begin(), log.end(), [](const std::string& e) { return e.find(">contact:") == e.npos; });
    }
    // Positions come back in creation order, so the same index means the same ball in two separate
    // heaps.
    std::vector<Vec3> Play() {
        for (int i = 0; i < 60; ++i) world.Step(kStep);
        std::vector<Vec3> at;
        for (GameObject* b : balls) at.push_back(b->transform().position());
        return at;
    }
};

TEST(Trigger, ASilentCopyHearsNothingAndLeavesTheWorldAsAReportingCopyWould) {
    HeapOnGround reporting(false);
    const std::vector<Vec3> withReporting = reporting.Play();
    HeapOnGround silent(true);
    const std::vector<Vec3> withSilent = silent.Play();
    // One enter for each of the 12 balls is the least possible; a ball that bounces adds exits and
    // further enters.
    EXPECT_GE(reporting.Overlaps(), 12);
    EXPECT_EQ(silent.Overlaps(), 0);
    ASSERT_EQ(withSilent.size(), withReporting.size());
    for (size_t i = 0; i < withSilent.size(); ++i) {
        SCOPED_TRACE(i);
        // Bit for bit: the copy's presence changes the order in which Bullet meets the pairs.
        EXPECT_EQ(withSilent[i].x, withReporting[i].x);
        EXPECT_EQ(withSilent[i].y, withReporting[i].y);
        EXPECT_EQ(withSilent[i].z, withReporting[i].z);
    }
}

TEST(Trigger, SilencingAVolumeAroundABallEndsTheOverlapOnceAndSpeakingAgainEntersAgain) {
    TriggerFixture f;
    f.StepUntilInside();
    // Stopped inside the volume, the ball is still there when the silence ends, so the second pair
    // of enters needs no movement.
    Body(f.ball).SetVelocity(Vec3(0));
    auto& volume = *f.volume.GetComponent<engine::BoxCollider>();
    volume.SetSilent(true);
    f.Steps(5);
    EXPECT_EQ(f.log, (std::vector<std::string>{"volume>enter:ball", "ball>enter:volume", "volume>exit:ball",
                                               "ball>exit:volume"}));
    volume.SetSilent(false);
    f.Steps(1);
    EXPECT_EQ(f.log.size(), 6u);
}

TEST(Trigger, OnlyATriggerCanBeSilentAndTurningItSolidEndsTheSilence) {
    testing_support::TestEngine t;
    // GetComponent returns a pointer, and [0] merely dereferences it to give a reference.
    auto& box = MakeBox(t.scene(), "box", Vec3(0), Vec3(1)).GetComponent<engine::BoxCollider>()[0];
    EXPECT_THROW(box.SetSilent(true), std::logic_error);
    box.SetTrigger(true);
    box.SetSilent(true);
    box.SetTrigger(false);
    // Turning the collider solid clears the flag itself, so a silent solid collider cannot arise
    // this way either.
    EXPECT_FALSE(box.isSilent());
}

}  // namespace
