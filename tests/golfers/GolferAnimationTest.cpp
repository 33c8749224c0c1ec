/*
 * Plays the golfer's animations through the same chain as a match: the controller asks the
 * animation control, which drives the figure's animator, and the contact event inside the swing
 * clip reports back to the controller, which strikes the ball. The fixture wires that chain by
 * hand around a real figure. The tests then read the animator's state, speed and normalised time,
 * or the ball's hit flag.
 */
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "golfers/DisableMovementBeforeAnimation.h"
#include "golfers/EnableMovementAfterAnimation.h"
#include "golfers/GolferRig.h"
#include "golfers/HitAnimationEvent.h"
#include "golfers/HumanoidAnimationControl.h"
#include "golfers/Skin.h"
#include "golfers/SkinLook.h"
#include "match/MiniMatch.h"

using namespace match_test;

namespace {

MiniMatchOptions LongRound() {
    MiniMatchOptions o;
    o.countdownStart = 20;  // the whole swing fits in the round
    return o;
}

/// A golfer of the mini match wearing the real golfer figure, in a Shooting round.
struct AnimatedGolfer {
    // The controller reference below refers into this match, so the match has to be built first.
    MiniMatch m{LongRound()};
    PlayerController& p = *m.golfers[1];
    HumanoidAnimationControl* control = nullptr;
    engine::Animator* animator = nullptr;

    AnimatedGolfer() {
        engine::GameObject& figure =
            swingshot::BuildGolferFigure(m.t.scene(), swingshot::DefaultSkinCatalogue().at(0));
        figure.transform().SetParent(&p.transform(), false);
        // Carries the clip's contact event from the figure to the controller; without this link a
        // swing would play but leave the ball unstruck.
        figure.AddComponent<HitAnimationEvent>().playerController = &p;
        control = &p.gameObject().AddComponent<HumanoidAnimationControl>();
        control->skin = figure.GetComponent<swingshot::Skin>();
        animator = control->skin->GetAnimator();
        p.humanoidAnimationControl = control;
        m.StartShooting();
    }
    float DriveTime() const { return animator->GetCurrentStateInfo(0).normalizedTime; }
};

// The held time is 0.2 - 0.06 * percent, so half a wind-up rests at 0.17. Three frames pass before
// the check to show that speed 0 really freezes the pose.
TEST(GolferAnimation, WindUpHoldsTheSwingBetweenItsTopAndItsStart) {
    AnimatedGolfer g;
    for (const auto& [percent, expected] : {std::pair{0.0f, 0.2f}, {1.0f, 0.14f}, {0.5f, 0.17f}}) {
        g.control->WindUp(percent);
        g.m.t.Frame(3);
        EXPECT_EQ(g.animator->speed, 0.0f);
        EXPECT_TRUE(g.animator->GetCurrentStateInfo(0).IsName("GolfDrive"));
        EXPECT_NEAR(g.DriveTime(), expected, 1e-4f) << percent;
    }
    // The golfer winds up with the square of its pull.
    g.p.WindUp(0.5f);
    EXPECT_FLOAT_EQ(g.control->windUpPercent, 0.25f);
}

TEST(GolferAnimation, AShotWithAlmostNoWindUpSwingsFromTheTenthPoseAtSpeedOnePointOne) {
    AnimatedGolfer g;
    g.control->WindUp(0.02f);
    g.control->GolfDriveFromWindUp();
    // A wind-up of 0.02 is raised to 0.1. Speed is then 1 + 0.1 and the start time 0.2 - 0.06 *
    // 0.1 = 0.194.
    EXPECT_FLOAT_EQ(g.control->windUpPercent, 0.1f);
    EXPECT_FLOAT_EQ(g.animator->speed, 1.1f);
    EXPECT_NEAR(g.DriveTime(), 0.2f - 0.006f, 1e-4f);
}

TEST(GolferAnimation, TheSwingsContactEventStrikesTheBallFromInsideTheClip) {
    AnimatedGolfer g;
    g.p.Aim();
    g.p.SetShotVelocity(Vec3(0, 6, 6));
    g.p.TakeShot(0.2f);
    ASSERT_EQ(g.p.state, PlayerController::State::TakingShot);
    EXPECT_FALSE(g.p.golfBall->hit);  // not at the start of the swing
    const double start = g.m.t.engine().clock().time;
    // The ball is struck by the event and not by TakeShot, so the engine has to run until the clip
    // gets there; the limit ends the wait if no event comes.
    g.m.t.engine().RunUntil([&] { return g.p.golfBall->hit; }, 300);
    ASSERT_TRUE(g.p.golfBall->hit);
    EXPECT_GT(g.m.t.engine().clock().time - start, 0.1);
    // Mid-swing (the swing may still be fading in from the aim pose).
    const auto current = g.animator->GetCurrentStateInfo(0);
    // During a cross-fade the swing is still the next state and the aim pose the current one, so
    // both have to be looked at.
    const auto drive = current.IsName("GolfDrive") ? current : g.animator->GetNextStateInfo(0);
    ASSERT_TRUE(drive.IsName("GolfDrive")) << current.name;
    EXPECT_NEAR(drive.normalizedTime, swingshot::GolferDriveContactTime(), 0.1f);
    EXPECT_EQ(g.p.shotsTaken(), 1);
    EXPECT_FLOAT_EQ(g.p.percent, 0.2f);
}

TEST(GolferAnimation, MovementBehavioursBlockOnEnterAndReleaseOnLeave) {
    AnimatedGolfer g;
    // Both behaviours share the State parameter: entering the swing writes 100, which blocks
    // movement, and leaving it writes 0, which releases it.
    g.animator->AddStateBehaviour(0, "GolfDrive", std::make_unique<DisableMovementBeforeAnimation>());
    g.animator->AddStateBehaviour(0, "GolfDrive", std::make_unique<EnableMovementAfterAnimation>());
    g.animator->Play("Idle1", 0, 0);
    g.m.t.Frame();
    g.animator->Play("GolfDrive", 0, 0);
    EXPECT_EQ(g.animator->GetInteger("State"), 100);
    g.animator->Play("Idle1", 0, 0);
    EXPECT_EQ(g.animator->GetInteger("State"), 0);
}

TEST(GolferAnimation, IdleSetsTheStateParameterAndTheWinnerCelebrates) {
    AnimatedGolfer g;
    g.animator->SetInteger("State", 2);
    g.control->Idle();
    EXPECT_EQ(g.animator->GetInteger("State"), 0);
    g.control->Celebrate(13);
    EXPECT_EQ(g.animator->GetInteger("State"), 13);
}

}  // namespace
