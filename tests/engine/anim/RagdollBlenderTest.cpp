/*
 * Drives the blender on a small rig through the switch from animation to ragdoll and back.
 * RecordingBody stands in for physics and keeps the kinematic flag and a count of velocity resets,
 * while the later tests pass null bodies. Bones are added first, then SetRagdolled(true) hands
 * them over and SetRagdolled(false) takes them back, after which frames must run for the blend to
 * advance.
 */
#include <gtest/gtest.h>

#include "AnimTestRig.h"
#include "engine/anim/RagdollBlender.h"

using namespace engine;
using anim_test::Rig;
using anim_test::Yaw;

namespace {

// A body that records what the blender asks of it.
struct RecordingBody : RagdollBody {
    bool kinematic = true;
    int resets = 0;
    void SetKinematic(bool k) override { kinematic = k; }
    bool IsKinematic() const override { return kinematic; }
    void SetDrag(float) override {}
    void AddImpulse(const Vec3&) override {}
    void SetVelocity(const Vec3&) override {}
    Vec3 velocity() const override { return Vec3(0); }
    void ResetVelocities() override { ++resets; }
    void SetContinuousCollision(bool) override {}
    void SetColliderEnabled(bool) override {}
    void Remove() override {}
};

// The clip starts and ends at the same yaw, so the animated pose does not depend on how long the
// clip has run.
std::shared_ptr<AnimatorController> HoldArm(float yaw) {
    auto clip = anim_test::ArmClip("hold", 1, true, yaw, yaw);
    AnimatorController c;
    c.name = "hold";
    c.layers.push_back(AnimatorLayer{"Base", 1, {}, {AnimatorState{"Hold", clip, 1, {}}}, "", {}});
    c.Validate();
    return std::make_shared<AnimatorController>(c);
}

}  // namespace

TEST(RagdollBlender, SwitchesBetweenAnimationAndBodies) {
    Rig rig;
    Animator& a = rig.Attach(HoldArm(40));
    auto& blender = rig.root->AddComponent<RagdollBlender>();
    RecordingBody armBody, handBody;
    blender.AddBone(*rig.arm, &armBody, true);
    blender.AddBone(*rig.hand, &handBody);
    // Adding a bone leaves its body kinematic; the switch to ragdoll is what frees it.
    EXPECT_TRUE(armBody.kinematic);

    blender.SetRagdolled(true);
    EXPECT_TRUE(blender.ragdolled());
    EXPECT_FALSE(a.enabled());
    EXPECT_FALSE(armBody.kinematic);
    EXPECT_FALSE(handBody.kinematic);

    blender.SetRagdolled(false);
    EXPECT_TRUE(a.enabled());
    EXPECT_TRUE(armBody.kinematic);
    EXPECT_EQ(armBody.resets, 1);
    // The arm is already registered, so a second entry is refused. The null body is not the cause:
    // the tests below add bones with null bodies.
    EXPECT_THROW(blender.AddBone(*rig.arm, nullptr), std::invalid_argument);
    GameObject& stranger = rig.te.Create("Stranger");
    EXPECT_THROW(blender.AddBone(stranger.transform(), nullptr), std::invalid_argument);
}

TEST(RagdollBlender, StandsUpUnderTheHipsAndBlendsBackToTheAnimation) {
    Rig rig;
    rig.root->transform().SetPosition({0, 1, 0});
    rig.Attach(HoldArm(40));
    auto& blender = rig.root->AddComponent<RagdollBlender>();
    blender.blendSeconds = 0.5f;
    blender.AddBone(*rig.arm, nullptr, true);
    rig.te.Frame(1);
    blender.SetRagdolled(true);
    // Where the ragdoll left the arm: fallen 3 m away, turned to 100°.
    rig.arm->SetPositionAndRotation({3, 0.2f, 4}, AngleAxis(100, {0, 1, 0}));
    const Vec3 fallen = rig.arm->position();

    blender.SetRagdolled(false);
    EXPECT_EQ(rig.root->transform().position(), Vec3(3, 1, 4)) << "x and z follow the hips, the height stays";
    // The root has just moved by (3, 0, 4), so the bone can stay put in the world only if its pose
    // is restored after that move.
    EXPECT_EQ(rig.arm->position(), fallen) << "the bone keeps its ragdoll pose until the blend runs";
    EXPECT_TRUE(blender.blending());

    // 0.25 s of the 0.5 s blend is half: 100 + (40 - 100) * 0.5 = 70.
    rig.te.Seconds(0.25f);
    EXPECT_NEAR(Yaw(rig.arm->rotation()), 70, 1.0f) << "halfway from 100° to the animated 40°";
    // 0.25 + 0.3 = 0.55 s, just past the blend's end, so the arm must sit exactly on its animated
    // local pose.
    rig.te.Seconds(0.3f);
    EXPECT_FALSE(blender.blending());
    EXPECT_NEAR(Yaw(rig.arm->localRotation()), 40, 1e-2);
    EXPECT_NEAR(glm::length(rig.arm->localPosition()), 0, 1e-5);
}

TEST(RagdollBlender, DestroyedBoneIsForgotten) {
    Rig rig;
    rig.Attach(HoldArm(40));
    auto& blender = rig.root->AddComponent<RagdollBlender>();
    blender.AddBone(*rig.arm, nullptr, true);
    blender.AddBone(*rig.hand, nullptr);
    blender.SetRagdolled(true);
    // The hand goes while ragdolled, so the blend back must cope with a bone that was registered
    // but no longer exists.
    Destroy(&rig.hand->gameObject());
    rig.te.Frame(1);
    blender.SetRagdolled(false);
    rig.te.Seconds(0.6f);
    EXPECT_EQ(blender.bones().size(), 1u);
    EXPECT_EQ(blender.hips(), rig.arm);
}
