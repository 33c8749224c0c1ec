/*
 * Checks the golfer figure that BuildGolferFigure assembles: its bones and physics markers, the
 * animator's states and triggers, and the poses and events of its clips. Pose tests freeze the
 * animator at a chosen normalised time and measure bones in the figure's own space. Event tests
 * let the test engine run and count the strikes that reach an EventLog on the root. The swing
 * poses and the wind-up share one formula, 0.2 - 0.06 * windUp, so a change to the drive clip
 * touches several tests at once.
 */
#include <gtest/gtest.h>

#include "GolferTestSupport.h"
#include "engine/anim/RagdollBlender.h"
#include "engine/scene/Layers.h"
#include "golfers/CharacterMesh.h"
#include "golfers/GolferRig.h"
#include "golfers/PlayerBones.h"
#include "golfers/Skin.h"
#include "support/TestEngine.h"

using namespace swingshot;
using engine::Animator;
using golfer_test::EventLog;

namespace {

// One figure in its own engine. The members depend on each other in order: the root is built in
// the engine's scene, and the animator is looked up on the root.
struct Figure {
    testing_support::TestEngine te;
    engine::GameObject* root = &BuildGolferFigure(te.scene(), DefaultSkinCatalogue().at(0));
    Animator& animator = *root->GetComponent<Animator>();
    engine::Transform& Bone(std::string_view name) { return *animator.GetBoneTransform(name); }
    // Pose the figure at a normalised time of a base-layer state and hold it there.
    void Hold(const char* state, float t) {
        animator.speed = 0;
        animator.Play(state, kBaseLayer, t);
        animator.Evaluate(0);
    }
    // Measured against the root, so heights and offsets do not depend on where the figure stands.
    engine::Vec3 Local(std::string_view bone) {
        return root->transform().InverseTransformPoint(Bone(bone).position());
    }
    float ChestTurn() {
        // Shoulder turn against the hips, degrees (+ away from the target).
        engine::Vec3 f = Bone(bones::kHips).InverseTransformDirection(Bone(bones::kChest).forward());
        // The chest's forward axis seen from the hips: (0, 0, 1) gives 0 degrees and (1, 0, 1)
        // gives 45.
        return std::atan2(f.x, f.z) * engine::kRad2Deg;
    }
};

}  // namespace

TEST(GolferRig, BuildsTheSkeletonWithClubBonesAndMarkers) {
    Figure f;
    for (auto name :
         {bones::kHips, bones::kSpine, bones::kChest, bones::kNeck, bones::kHead, bones::kLeftUpperArm,
          bones::kLeftLowerArm, bones::kLeftHand, bones::kRightUpperArm, bones::kRightLowerArm,
          bones::kRightHand, bones::kLeftUpperLeg, bones::kLeftLowerLeg, bones::kLeftFoot,
          bones::kRightUpperLeg, bones::kRightLowerLeg, bones::kRightFoot, bones::kClub, bones::kClubHead}) {
        EXPECT_NE(f.animator.GetBoneTransform(name), nullptr) << name;
    }
    EXPECT_EQ(f.Bone(bones::kClub).parent(), &f.Bone(bones::kRightHand));
    // Exactly one bone sits between head and chest.
    EXPECT_EQ(f.Bone(bones::kHead).parent()->parent(), &f.Bone(bones::kChest));

    auto markers = f.root->GetComponentsInChildren<PlayerBones>();
    // Fewer markers than bones: only part of the skeleton carries a physics body, and the blender
    // below must list the same number.
    EXPECT_EQ(markers.size(), 11u);
    int hips = 0;
    for (auto* m : markers) {
        EXPECT_EQ(m->gameObject().layer, engine::Layers::kPlayerBones) << m->gameObject().name;
        EXPECT_NE(m->body, nullptr) << m->gameObject().name;
        EXPECT_TRUE(m->body && m->body->IsKinematic()) << m->gameObject().name;
        // Adds 1 for a marker flagged as hips, so the sum shows that a single one is.
        hips += m->isHips;
    }
    EXPECT_EQ(hips, 1);
    auto* blender = f.root->GetComponent<engine::RagdollBlender>();
    ASSERT_NE(blender, nullptr);
    EXPECT_EQ(blender->bones().size(), 11u);
    EXPECT_EQ(blender->hips(), &f.Bone(bones::kHips));
    for (const auto& b : blender->bones()) EXPECT_NE(b.body, nullptr) << b.transform->gameObject().name;

    auto* skin = f.root->GetComponent<Skin>();
    ASSERT_NE(skin, nullptr);
    EXPECT_EQ(skin->animator, &f.animator);
    ASSERT_NE(skin->particleTrigger, nullptr);
    EXPECT_EQ(skin->particleTrigger->name, kParticleTriggerName);
    ASSERT_NE(skin->skinnedMeshRenderer, nullptr);
    EXPECT_EQ(skin->skinnedMeshRenderer->materials.size(), static_cast<size_t>(kGolferSlotCount));
    EXPECT_NE(f.Bone(bones::kClub).gameObject().GetComponent<CharacterMesh>(), nullptr);
}

TEST(GolferRig, StateParameterAndTriggersReachTheirStates) {
    struct Case {
        int state;
        const char* expected;
    };
    for (const Case c :
         {Case{1, "Walk"}, Case{2, "Jog"}, Case{10, "Celebrate0"}, Case{13, "Celebrate3"},
          Case{19, "Celebrate9"}, Case{20, "Defeat0"}, Case{25, "Defeat5"}, Case{-1, "StandUp"}}) {
        // A new figure for each case keeps the state left by one from deciding the next.
        Figure f;
        f.animator.SetInteger("State", c.state);
        f.te.Seconds(0.4f);
        EXPECT_EQ(f.animator.GetCurrentStateInfo(kBaseLayer).name, c.expected) << "State " << c.state;
        // The way back to Idle1 is checked for positive values only; -1, the stand-up, is left
        // out.
        if (c.state > 0) {
            f.animator.SetInteger("State", 0);
            f.te.Seconds(0.4f);
            EXPECT_EQ(f.animator.GetCurrentStateInfo(kBaseLayer).name, "Idle1") << "back from " << c.expected;
        }
    }
    for (const char* trigger : {"GolfDriveIdle", "GolfDrive", "GolfChip", "GolfPut"}) {
        Figure f;
        f.animator.SetTrigger(trigger);
        f.te.Seconds(0.3f);
        EXPECT_EQ(f.animator.GetCurrentStateInfo(kBaseLayer).name, trigger);
        // A trigger is used up by the transition it starts; if it stayed set, the state could be
        // entered again.
        EXPECT_FALSE(f.animator.GetTrigger(trigger));
    }
    Figure f;
    EXPECT_EQ(f.animator.layerCount(), 3);
    EXPECT_FLOAT_EQ(f.animator.GetLayerWeight(kUpperBodyNormalLayer), 1);
    EXPECT_FLOAT_EQ(f.animator.GetLayerWeight(kUpperBodyActionLayer), 0);
}

TEST(GolferRig, DrivePosesFromPointTwoBackToPointOneFourWindUpFurther) {
    Figure f;
    f.Hold("GolfDrive", 0);
    const float addressHands = f.Local(bones::kRightHand).y;
    // Both starting values lie below any reading they meet first: the turn comes from atan2 and
    // cannot drop under -180 degrees.
    float lastHands = -1, lastTurn = -1000;
    for (int i = 0; i <= 10; ++i) {
        const float percent = i / 10.0f;
        // Eleven poses from 0.2 down to 0.14. Hands and chest must rise and turn strictly at each
        // step, so that a longer pull always shows as a bigger backswing.
        f.Hold("GolfDrive", 0.2f - 0.06f * percent);
        const float hands = f.Local(bones::kRightHand).y;
        const float turn = f.ChestTurn();
        EXPECT_GT(hands, addressHands + 0.2f) << "even no wind-up reads as a backswing";
        EXPECT_GT(hands, lastHands) << "wind-up " << percent;
        EXPECT_GT(turn, lastTurn) << "wind-up " << percent;
        lastHands = hands;
        lastTurn = turn;
    }
    EXPECT_GT(lastHands, 1.4f) << "full wind-up: hands above the shoulders";
}

TEST(GolferRig, ClubHeadMeetsTheBallAtTheContactEvent) {
    Figure f;
    const float contact = GolferDriveContactTime();
    f.Hold("GolfDrive", contact);
    const engine::Vec3 head = f.Local(bones::kClubHead);
    // Ground level is 0 in the figure's space, so the head is low enough to meet the ball and,
    // sideways, within 0.1 of its place.
    EXPECT_LT(head.y, 0.12f);
    EXPECT_NEAR(head.x, kBallOffset.x, 0.1f);
    EXPECT_NEAR(head.z, kBallOffset.z, 0.1f);
}

TEST(GolferRig, SwingFromAWindUpRaisesHitOnce) {
    for (float windUp : {0.1f, 0.5f, 1.0f}) {
        Figure f;
        auto& log = f.root->AddComponent<EventLog>();
        f.Hold("GolfDrive", 0.2f - 0.06f * windUp);
        // Frames pass at speed 0 first: holding a pose ahead of the contact point must not raise
        // the event.
        f.te.Frame(10);
        EXPECT_TRUE(log.hits.empty()) << "held pose";
        // Half a wind-up starts at 0.17 and plays at 1.5 times the speed.
        f.animator.speed = 1 + windUp;
        f.te.Seconds(2.0f);
        ASSERT_EQ(log.hits.size(), 1u) << windUp;
        EXPECT_EQ(log.hits[0].name, "Hit");
        EXPECT_EQ(log.hits[0].state, "GolfDrive");
        EXPECT_GE(log.hits[0].stateTime, GolferDriveContactTime());
        // The event comes with the first frame at or past the contact point, so the time read may
        // overshoot it a little.
        EXPECT_LT(log.hits[0].stateTime, GolferDriveContactTime() + 0.03f);
        EXPECT_EQ(f.animator.GetCurrentStateInfo(kBaseLayer).name, "Idle1") << "the swing ends standing";
    }
}

TEST(GolferRig, EveryShotClipStrikesOnceWhenTriggered) {
    for (const char* trigger : {"GolfDrive", "GolfChip", "GolfPut"}) {
        Figure f;
        auto& log = f.root->AddComponent<EventLog>();
        f.animator.SetTrigger(trigger);
        f.te.Seconds(3.0f);
        ASSERT_EQ(log.hits.size(), 1u) << trigger;
        EXPECT_EQ(log.hits[0].state, trigger);
    }
}

TEST(GolferRig, EveryEmoteLoopsWithoutEvents) {
    Figure f;
    auto& log = f.root->AddComponent<EventLog>();
    // States 10 to 29 follow each other on one figure without a return to idle, so direct changes
    // between emotes are covered too.
    for (int state = 10; state < 30; ++state) {
        f.animator.SetInteger("State", state);
        f.te.Seconds(0.5f);
        const auto info = f.animator.GetCurrentStateInfo(kBaseLayer);
        EXPECT_TRUE(info.loop) << info.name;
    }
    EXPECT_TRUE(log.hits.empty());
}

TEST(GolferRig, BotSwingAfterTheHeldIdlePoseStrikesOnce) {
    // Idle holds the swing at 0.2 with speed 0; the bot then aims and drives at speed 1.
    Figure f;
    auto& log = f.root->AddComponent<EventLog>();
    f.Hold("GolfDrive", 0.2f);
    f.animator.SetInteger("State", 0);
    f.animator.SetTrigger("GolfDriveIdle");
    f.te.Seconds(1.0f);
    // Speed is put back only just before the drive trigger. One hit in total shows that the held
    // swing adds no strike of its own.
    f.animator.speed = 1;
    f.animator.SetTrigger("GolfDrive");
    f.te.Seconds(3.0f);
    ASSERT_EQ(log.hits.size(), 1u);
    EXPECT_EQ(log.hits[0].state, "GolfDrive");
    EXPECT_EQ(f.animator.GetCurrentStateInfo(kBaseLayer).name, "Idle1");
}

TEST(GolferRig, NoClipPutsTheClubOrAFootIntoTheGround) {
    Figure f;
    // Walks the controller's own state list, so a state added to the base layer is covered without
    // a change here.
    const auto& layer = f.animator.controller()->layers[kBaseLayer];
    for (const auto& state : layer.states) {
        for (int i = 0; i <= 20; ++i) {
            const float t = i / 20.0f;
            f.Hold(state.name.c_str(), t);
            for (auto bone : {bones::kClubHead, bones::kLeftFoot, bones::kRightFoot, bones::kLeftHand,
                              bones::kRightHand}) {
                // Allows a dip of 0.03 below the ground at 21 evenly spaced times per clip, both
                // ends included.
                EXPECT_GT(f.Local(bone).y, -0.03f) << state.name << " at " << t << ": " << bone;
            }
        }
    }
}
