#include <gtest/gtest.h>

#include "PhysicsFixtures.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/scene/Layers.h"

using namespace physics_test;
using engine::CharacterJoint;

namespace {

/// A hanging three-bone arm on "PlayerBones": a kinematic shoulder and two capsule bones, each
/// jointed to the one above at its top end.
struct Ragdoll {
    testing_support::TestEngine t;
    engine::PhysicsWorld& world = ManualWorld(t);
    GameObject& shoulder = t.Create("shoulder");
    std::vector<GameObject*> bones;

    Ragdoll() {
        shoulder.transform().SetPosition(Vec3(0, 5, 0));
        shoulder.layer = engine::Layers::kPlayerBones;
        auto& srb = shoulder.AddComponent<engine::Rigidbody>();
        srb.SetKinematic(true);
        engine::Rigidbody* parent = &srb;
        for (int i = 0; i < 2; ++i) {
            // Bones start sideways, so gravity swings them down until the joint limits stop them.
            GameObject& bone = t.Create("bone" + std::to_string(i));
            bone.layer = engine::Layers::kPlayerBones;
            bone.transform().SetPosition(Vec3(0.5f + static_cast<float>(i), 5, 0));
            bone.transform().SetRotation(engine::AngleAxis(90, Vec3(0, 0, 1)));
            auto& c = bone.AddComponent<engine::CapsuleCollider>();
            c.SetRadius(0.1f);
            c.SetHeight(1.0f);
            bone.AddComponent<engine::Rigidbody>().drag = 0.5f;
            auto& j = bone.AddComponent<CharacterJoint>();
            j.anchor = Vec3(0, 0.5f, 0);  // the bone's inner end: local +y points back at the parent
            j.axis = Vec3(0, 1, 0);
            j.SetConnectedBody(parent);
            parent = bone.GetComponent<engine::Rigidbody>();
            bones.push_back(&bone);
        }
    }
    Vec3 Anchor(int i) const { return bones[static_cast<size_t>(i)]->transform().TransformPoint(Vec3(0, 0.5f, 0)); }
    Vec3 End(int i) const { return bones[static_cast<size_t>(i)]->transform().TransformPoint(Vec3(0, -0.5f, 0)); }
};

TEST(CharacterJoint, RagdollBonesStayLinkedAndSwingWithinTheirLimits) {
    Ragdoll r;
    ASSERT_TRUE(r.bones[0]->GetComponent<CharacterJoint>()->isActive());
    ASSERT_TRUE(r.bones[1]->GetComponent<CharacterJoint>()->isActive());
    for (int i = 0; i < 150; ++i) r.world.Step(kStep);
    // Linked: each bone's top stays at the joint point.
    EXPECT_LT(glm::distance(r.Anchor(0), Vec3(0, 5, 0)), 0.05f);
    EXPECT_LT(glm::distance(r.Anchor(1), r.End(0)), 0.05f);
    // Limited: a free bone would hang straight down; it droops to its 30° cone and stops.
    EXPECT_NEAR(engine::Angle(r.End(0) - r.Anchor(0), Vec3(1, 0, 0)), 30.0f, 3.0f);
    EXPECT_NEAR(engine::Angle(r.End(1) - r.Anchor(1), r.End(0) - r.Anchor(0)), 30.0f, 3.0f);
}

TEST(CharacterJoint, RemovingABoneBodyDropsItsJointsAndTheRestFalls) {
    Ragdoll r;
    for (int i = 0; i < 10; ++i) r.world.Step(kStep);
    r.bones[0]->GetComponent<engine::Rigidbody>()->SetEnabled(false);
    EXPECT_FALSE(r.bones[0]->GetComponent<CharacterJoint>()->isActive());
    EXPECT_FALSE(r.bones[1]->GetComponent<CharacterJoint>()->isActive());
    const float y = r.bones[1]->transform().position().y;
    for (int i = 0; i < 20; ++i) r.world.Step(kStep);
    EXPECT_LT(r.bones[1]->transform().position().y, y - 1.0f);
    r.bones[0]->GetComponent<engine::Rigidbody>()->SetEnabled(true);
    EXPECT_TRUE(r.bones[0]->GetComponent<CharacterJoint>()->isActive());
}

TEST(CharacterJoint, JointOfADestroyedParentBoneDoesNotPinTheBoneInTheAir) {
    Ragdoll r;
    for (int i = 0; i < 10; ++i) r.world.Step(kStep);
    engine::Destroy(r.bones[0]);
    r.t.Frame();
    MakeBall(r.t.scene(), "newcomer", Vec3(20, 0, 0));  // any new body re-checks the joints
    EXPECT_FALSE(r.bones[1]->GetComponent<CharacterJoint>()->isActive());
    const float y = r.bones[1]->transform().position().y;
    for (int i = 0; i < 20; ++i) r.world.Step(kStep);
    EXPECT_LT(r.bones[1]->transform().position().y, y - 1.0f);
}

TEST(CharacterJoint, AnimatedBonesAreKinematicAndGoLooseTogether) {
    Ragdoll r;
    for (GameObject* b : r.bones) b->GetComponent<engine::Rigidbody>()->SetKinematic(true);
    for (int i = 0; i < 20; ++i) r.world.Step(kStep);
    EXPECT_EQ(r.bones[1]->transform().position(), Vec3(1.5f, 5, 0));
    for (GameObject* b : r.bones) b->GetComponent<engine::Rigidbody>()->SetKinematic(false);
    for (int i = 0; i < 20; ++i) r.world.Step(kStep);
    EXPECT_LT(r.bones[1]->transform().position().y, 5.0f);
    EXPECT_LT(glm::distance(r.Anchor(1), r.End(0)), 0.1f);  // swinging: a little joint error
}

}  // namespace
