/*
 * Runs the figure's ragdoll against real physics instead of recorded calls. Skin is the entry
 * point: it switches the bone bodies between following the animation and being simulated, passes
 * pushes on to them, and brings the figure back to its feet. Each test changes the mode, lets
 * engine time pass and then measures bone positions or the animator's state. The bounds are loose
 * where the simulation decides the outcome and tight where the animation should.
 */
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/anim/RagdollBlender.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "golfers/GolferRig.h"
#include "golfers/PlayerBones.h"
#include "golfers/Skin.h"
#include "support/TestEngine.h"

using namespace swingshot;

namespace {

struct Ground {
    testing_support::TestEngine te;
    engine::GameObject* figure;
    Skin* skin;
    Ground() {
        engine::PhysicsWorld::Of(te.scene()).SetGravity({0, -9.81f, 0});
        auto& floor = te.Create("Floor");
        // The box is 1 high and centred at -0.5, so its top lies at y = 0, where the figure
        // stands.
        floor.transform().SetPosition({0, -0.5f, 0});
        floor.AddComponent<engine::BoxCollider>().SetSize({20, 1, 20});
        figure = &BuildGolferFigure(te.scene(), DefaultSkinCatalogue().at(0));
        skin = figure->GetComponent<Skin>();
    }
    engine::Transform& Bone(std::string_view n) { return *skin->GetBone(n); }
};

}  // namespace

TEST(GolferRagdoll, KinematicBodiesFollowTheAnimation) {
    Ground g;
    g.skin->Walk(1);
    g.te.Seconds(1.0f);
    for (PlayerBones* b : g.skin->Bones()) {
        auto* rb = b->gameObject().GetComponent<engine::Rigidbody>();
        ASSERT_NE(rb, nullptr);
        EXPECT_TRUE(rb->isKinematic());
        EXPECT_LT(glm::distance(rb->position(), b->transform().position()), 0.05f) << b->gameObject().name;
    }
}

TEST(GolferRagdoll, FallsInOnePieceAndStandsUpAgain) {
    Ground g;
    g.te.Frame(5);
    g.skin->Ragdoll();
    g.skin->AddForce({0, 0, 0.5f});
    g.te.Seconds(3.0f);
    // Together the two bounds place the hips between the floor and 0.45; standing, they are at
    // about 0.95.
    EXPECT_LT(g.Bone(bones::kHips).position().y, 0.45f) << "lying on the floor";
    EXPECT_GT(g.Bone(bones::kHips).position().y, -0.05f) << "not through it";
    // Every body stays linked to the one above it.
    for (auto [child, parent] : {std::pair{bones::kHead, bones::kChest},
                                 {bones::kLeftLowerArm, bones::kLeftUpperArm},
                                 {bones::kRightLowerLeg, bones::kRightUpperLeg},
                                 {bones::kLeftUpperLeg, bones::kHips}}) {
        const engine::Vec3 expected = g.Bone(child).parent()->TransformPoint(g.Bone(child).localPosition());
        EXPECT_LT(glm::distance(g.Bone(child).position(), expected), 0.05f) << child;
        // Catches a limb that has torn off and drifted away, whichever way the body fell.
        EXPECT_LT(glm::distance(g.Bone(child).position(), g.Bone(parent).position()), 0.8f) << child;
    }
    g.skin->StandUp();
    // Checked before any time passes: StandUp itself must hand the bodies back to the animation,
    // or gravity would work against the clip.
    for (PlayerBones* b : g.skin->Bones()) EXPECT_TRUE(b->body->IsKinematic()) << b->gameObject().name;
    g.te.Seconds(1.0f);
    EXPECT_EQ(g.skin->animator->GetCurrentStateInfo(kBaseLayer).name, "StandUp");
    // Called while the StandUp clip is the current state; the figure must still end up standing,
    // with its hips back at normal height.
    g.skin->Idle();
    g.te.Seconds(1.5f);
    EXPECT_TRUE(g.skin->IsStanding());
    EXPECT_NEAR(g.Bone(bones::kHips).localPosition().y, 0.95f, 0.05f);
}

TEST(GolferRagdoll, BobbleSwaysTheUpperBodyOnStandingLegs) {
    Ground g;
    g.te.Frame(5);
    const engine::Vec3 hips = g.Bone(bones::kHips).position();
    const engine::Vec3 knee = g.Bone(bones::kLeftLowerLeg).position();
    g.skin->SetBobble();
    g.skin->AddForce({1.5f, 0, 0});
    g.te.Seconds(0.5f);
    // Hips and knee must stay put to within 0.001, which shows that the push moves only what is
    // above them.
    EXPECT_LT(glm::distance(g.Bone(bones::kHips).position(), hips), 1e-3f);
    EXPECT_LT(glm::distance(g.Bone(bones::kLeftLowerLeg).position(), knee), 1e-3f);
    const engine::Vec3 head = g.Bone(bones::kHead).position();
    EXPECT_GT(glm::distance(head, hips), 0.4f) << "the head stays on the body";
    // The push points along +x, so the sway is measured against the hips on that axis.
    EXPECT_GT(head.x - hips.x, 0.02f) << "the push sways the upper body";
}

TEST(GolferRagdoll, RemoveBonesTakesThePhysicsOffTheFigure) {
    Ground g;
    g.skin->RemoveBones();
    g.te.Frame(1);
    // Joints and colliders are checked as well as bodies, since a joint left behind would refer to
    // a body that is gone.
    EXPECT_TRUE(g.figure->GetComponentsInChildren<engine::Rigidbody>(true).empty());
    EXPECT_TRUE(g.figure->GetComponentsInChildren<engine::Collider>(true).empty());
    EXPECT_TRUE(g.figure->GetComponentsInChildren<engine::CharacterJoint>(true).empty());
    EXPECT_TRUE(g.skin->Bones().empty());
    g.skin->Walk(1);
    g.te.Seconds(0.5f);
    EXPECT_EQ(g.skin->animator->GetCurrentStateInfo(kBaseLayer).name, "Walk") << "the animation goes on";
}

TEST(GolferRagdoll, StandingUpBlocksMovementThenHandsBackToIdle) {
    Ground g;
    g.te.Frame(5);
    g.skin->StandUp();
    g.te.Seconds(0.3f);  // past the cross-fade into the clip
    EXPECT_EQ(g.skin->animator->GetCurrentStateInfo(kBaseLayer).name, "StandUp");
    // 100 in State blocks movement while the clip plays. No call to Idle follows, so the later 0
    // has to come from the clip's end.
    EXPECT_EQ(g.skin->animator->GetInteger("State"), 100);
    g.te.Seconds(4.0f);
    EXPECT_EQ(g.skin->animator->GetInteger("State"), 0);
    EXPECT_TRUE(g.skin->IsStanding());
}
