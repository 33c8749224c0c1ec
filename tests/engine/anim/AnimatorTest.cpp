/*
 * Runs animators on a small three-bone rig and checks state changes, blending, clip events,
 * behaviours and binding. Controller builds the two-layer graph that the tests share; attaching it
 * enters the default states at once, and engine frames or Evaluate then move time on. A frame
 * lasts 1/60 s and the clips last 1 s, so 30 frames at speed 1 are half a pass. Parameters set
 * between frames are acted on in the next one, whereas Play and CrossFade take effect immediately.
 * Events are collected by a receiver on the same object as the animator.
 */
#include <cmath>
#include <functional>

#include <gtest/gtest.h>

#include "AnimTestRig.h"
#include "engine/core/Log.h"

using namespace engine;
using anim_test::LoggingBehaviour;
using anim_test::RecordingReceiver;
using anim_test::Rig;
using anim_test::Yaw;

namespace {

// Base: Idle (arm 0°), Walk (arm 0→90°, loops, "Step" at 0.3), Swing (arm 0→120°, "Hit" at 0.51).
// Upper (mask Hand, weight 0.5): Empty, Wave (hand 90°, arm 30° that the mask keeps out).
std::shared_ptr<AnimatorController> Controller() {
    // A single key holds the same pose at all times, so the expected hand angle depends only on
    // the layer weight.
    auto wave = AnimationClip::FromJson(
        {{"name", "wave"},
         {"length", 1},
         {"loop", true},
         {"keys", {{{"t", 0}, {"rot", {{"Hand", {0, 90, 0}}, {"Arm", {0, 30, 0}}}}}}}},
        "wave");
    std::map<std::string, std::shared_ptr<const AnimationClip>> clips = {
        {"idle", anim_test::ArmClip("idle", 1, true, 0, 0)},
        {"walk", anim_test::ArmClip("walk", 1, true, 0, 90, {{0.3f, "Step"}})},
        {"swing", anim_test::ArmClip("swing", 1, false, 0, 120, {{0.51f, "Hit"}})},
        {"wave", wave}};
    // Idle leaves for Walk when State is 1 and for Swing on Go; Walk returns when State is 0,
    // Swing at the end of its clip. Only Idle to Walk fades, over 0.25 s; the other changes are
    // instant. A test that wants to stay in Walk must therefore keep State at 1. Upper also
    // listens for Go, but Wave has no way out, so that layer stays there until Play moves it.
    nlohmann::json j = {
        {"name", "test"},
        {"parameters",
         {{{"name", "State"}, {"type", "int"}},
          {{"name", "Go"}, {"type", "trigger"}},
          {{"name", "Flag"}, {"type", "bool"}}}},
        {"layers",
         {{{"name", "Base"},
           {"default", "Idle"},
           {"states",
            {{{"name", "Idle"}, {"clip", "idle"}},
             {{"name", "Walk"}, {"clip", "walk"}},
             {{"name", "Swing"}, {"clip", "swing"}}}},
           {"transitions",
            {{{"from", "Idle"}, {"to", "Walk"}, {"when", {{"State", "==", 1}}}, {"duration", 0.25}},
             {{"from", "Walk"}, {"to", "Idle"}, {"when", {{"State", "==", 0}}}, {"duration", 0}},
             {{"from", "Idle"}, {"to", "Swing"}, {"when", {{"Go"}}}, {"duration", 0}},
             {{"from", "Swing"}, {"to", "Idle"}, {"exitTime", 1.0}, {"duration", 0}}}}},
          {{"name", "Upper"},
           {"weight", 0.5},
           {"mask", {"Hand"}},
           {"states", {{{"name", "Empty"}}, {{"name", "Wave"}, {"clip", "wave"}}}},
           {"transitions", {{{"from", "Empty"}, {"to", "Wave"}, {"when", {{"Go"}}}, {"duration", 0}}}}}}}};
    // The lookup uses at(), so a misspelt clip name throws here and does not give a state without
    // a clip.
    return AnimatorController::FromJson(j, "test", [&](const std::string& n) { return clips.at(n); });
}

}  // namespace

// Attaching alone enters the default states; the first two checks run before any frame. Upper
// names no default and starts in its first state.
TEST(Animator, EntersDefaultStatesAndAdvancesWithTheEngineFrames) {
    Rig rig;
    Animator& a = rig.Attach(Controller());
    EXPECT_EQ(a.GetCurrentStateInfo(0).name, "Idle");
    EXPECT_EQ(a.GetCurrentStateInfo(1).name, "Empty");
    rig.te.Frame(30);
    EXPECT_NEAR(a.GetCurrentStateInfo(0).normalizedTime, 0.5f, 1e-4);
    a.speed = 2;
    rig.te.Frame(30);
    // 30 frames at speed 2 add a full pass to the 0.5. The time keeps counting past 1 for a
    // looping clip and is not wrapped.
    EXPECT_NEAR(a.GetCurrentStateInfo(0).normalizedTime, 1.5f, 1e-4);
    // A disabled animator keeps its state and time but does not advance.
    a.SetEnabled(false);
    rig.te.Frame(30);
    EXPECT_NEAR(a.GetCurrentStateInfo(0).normalizedTime, 1.5f, 1e-4);
}

// One transition with a fade and one without, on the same pair of states.
TEST(Animator, IntegerConditionCrossFadesAndSwitches) {
    Rig rig;
    Animator& a = rig.Attach(Controller());
    a.SetInteger("State", 1);
    // The frame that finds the condition true starts the fade. Until it ends, Idle is still the
    // current state and Walk the next.
    rig.te.Frame(1);
    ASSERT_TRUE(a.IsInTransition(0));
    EXPECT_EQ(a.GetCurrentStateInfo(0).name, "Idle");
    EXPECT_EQ(a.GetNextStateInfo(0).name, "Walk");
    rig.te.Frame(6);  // 0.1 s into the 0.25 s fade: walk at 0.1 (9°) weighted 0.4
    EXPECT_NEAR(Yaw(rig.arm->localRotation()), 9 * 0.4f, 0.05f);
    // This brings the fade to 0.3 s in all, past its 0.25 s.
    rig.te.Seconds(0.2f);
    EXPECT_FALSE(a.IsInTransition(0));
    EXPECT_EQ(a.GetCurrentStateInfo(0).name, "Walk");
    a.SetInteger("State", 0);
    // With a duration of 0 the switch is complete within this one frame, so no transition is ever
    // visible from outside.
    rig.te.Frame(1);
    EXPECT_EQ(a.GetCurrentStateInfo(0).name, "Idle");
    EXPECT_FALSE(a.IsInTransition(0));
    EXPECT_NEAR(Yaw(rig.arm->localRotation()), 0, 1e-3);
}

// A trigger stays set until a transition uses it, and is then cleared.
TEST(Animator, TriggersAreUsedOnceAndWaitUntilUsable) {
    Rig rig;
    Animator& a = rig.Attach(Controller());
    a.SetTrigger("Go");
    rig.te.Frame(1);
    // Both layers fire on the same trigger in the same frame; then it is gone.
    EXPECT_EQ(a.GetCurrentStateInfo(0).name, "Swing");
    EXPECT_EQ(a.GetCurrentStateInfo(1).name, "Wave");
    EXPECT_FALSE(a.GetTrigger("Go"));

    // State goes to 1 first; at 0, Walk would leave for Idle on the next frame.
    a.SetInteger("State", 1);
    a.Play("Walk", 0, 0);
    a.SetTrigger("Go");
    rig.te.Frame(10);
    EXPECT_EQ(a.GetCurrentStateInfo(0).name, "Walk");
    EXPECT_TRUE(a.GetTrigger("Go")) << "no transition from Walk uses it";
    a.SetInteger("State", 0);
    // Only one transition is taken in this frame. Go is still set when Idle is entered, but it is
    // used one frame later.
    rig.te.Frame(1);
    EXPECT_EQ(a.GetCurrentStateInfo(0).name, "Idle");
    rig.te.Frame(1);
    EXPECT_EQ(a.GetCurrentStateInfo(0).name, "Swing");
    EXPECT_FALSE(a.GetTrigger("Go"));

    a.Play("Idle", 0, 0);
    a.SetTrigger("Go");
    // Taking a trigger back before a frame runs must leave no trace of it.
    a.ResetTrigger("Go");
    rig.te.Frame(1);
    EXPECT_EQ(a.GetCurrentStateInfo(0).name, "Idle");
}

// Each case gives the state expected exactly one frame after the change, so a check that comes
// late fails.
TEST(Animator, AQuietStateTakesItsTransitionOnTheFirstFrameItsConditionHolds) {
    // Frames that take no transition are not checked again until something they read changes;
    // each case waits quietly in Idle first, then changes what the rules read.
    struct Case {
        const char* name;
        std::function<void(Animator&, Rig&)> change;
        const char* next;  // the state the base layer is in or fading to one frame later
    };
    // Play must also cause a new check. In the last row no parameter changes, but Walk's rule for
    // State 0 already holds and has to fire on the next frame.
    const Case cases[] = {
        {"integer set", [](Animator& a, Rig&) { a.SetInteger("State", 1); }, "Walk"},
        {"integer set to what it was, then changed",
         [](Animator& a, Rig& rig) {
             a.SetInteger("State", 0);
             rig.te.Frame(3);
             a.SetInteger("State", 1);
         },
         "Walk"},
        {"integer changed and back before the frame", [](Animator& a, Rig&) {
             a.SetInteger("State", 1);
             a.SetInteger("State", 0);
         },
         "Idle"},
        {"trigger set", [](Animator& a, Rig&) { a.SetTrigger("Go"); }, "Swing"},
        {"trigger used by the other layer only, then the base layer can use it",
         [](Animator& a, Rig& rig) {
             a.Play("Walk", 0, 0);
             a.SetInteger("State", 1);
             a.SetTrigger("Go");
             rig.te.Frame(1);
             a.SetInteger("State", 0);
         },
         "Idle"},
        {"same values, another state played", [](Animator& a, Rig&) { a.Play("Walk", 0, 0); }, "Idle"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig;
        Animator& a = rig.Attach(Controller());
        // These frames take no transition and bring the animator into the waiting condition under
        // test.
        rig.te.Frame(5);
        ASSERT_EQ(a.GetCurrentStateInfo(0).name, "Idle");
        c.change(a, rig);
        rig.te.Frame(1);
        // During a fade the target counts as the answer: Idle to Walk takes 0.25 s and is still
        // running after one frame.
        EXPECT_EQ(a.IsInTransition(0) ? a.GetNextStateInfo(0).name : a.GetCurrentStateInfo(0).name, c.next);
    }
}

// The swing lasts 1 s, or 60 frames. It must still be current after 59 and leave on the 60th.
TEST(Animator, ExitTimeEndsTheSwing) {
    Rig rig;
    Animator& a = rig.Attach(Controller());
    a.Play("Swing", 0, 0);
    rig.te.Frame(59);
    EXPECT_EQ(a.GetCurrentStateInfo(0).name, "Swing");
    rig.te.Frame(1);
    EXPECT_EQ(a.GetCurrentStateInfo(0).name, "Idle");
}

TEST(Animator, EventFiresOnceWhenPlaybackPassesItsTime) {
    struct Case {
        float speed;
        int frame;  // first frame whose end time is at or past 0.51
    };
    for (const Case c : {Case{1, 31}, Case{2, 16}, Case{0.5f, 62}, Case{1.7f, 18}}) {
        Rig rig;
        Animator& a = rig.Attach(Controller());
        auto& rec = rig.root->AddComponent<RecordingReceiver>();
        a.speed = c.speed;
        a.Play("Swing", 0, 0);
        const uint64_t start = Time::frameCount();
        // Enough frames for the slowest case to finish the clip, which takes 120 at half speed, so
        // a second firing would be seen.
        rig.te.Frame(200);
        ASSERT_EQ(rec.hits.size(), 1u) << "speed " << c.speed;
        EXPECT_EQ(rec.hits[0].name, "Hit");
        EXPECT_EQ(rec.hits[0].state, "Swing");
        EXPECT_EQ(static_cast<int>(rec.hits[0].frame - start), c.frame) << "speed " << c.speed;
    }
}

// Only an animator that asks for it, and only where nothing is drawn, leaves its bones at the
// bound pose; its clip events keep their frames either way.
TEST(Animator, PosingIsLeftOutOnlyHeadlessAndOnlyWhenAsked) {
    struct Case {
        const char* name;
        bool headless;
        bool poseOnlyWhereDrawn;
        bool posed;
    };
    for (const Case c : {Case{"drawn", false, false, true}, Case{"drawn, asked", false, true, true},
                         Case{"headless", true, false, true}, Case{"headless, asked", true, true, false}}) {
        Rig rig(c.headless);
        Animator& a = rig.Attach(Controller());
        a.poseOnlyWhereDrawn = c.poseOnlyWhereDrawn;
        auto& rec = rig.root->AddComponent<RecordingReceiver>();
        a.Play("Swing", 0, 0);
        const uint64_t start = Time::frameCount();
        // 45 frames take the swing to 0.75 and the arm to 90 degrees, far above the threshold of
        // 1, and past the event in frame 31.
        rig.te.Frame(45);
        ASSERT_EQ(rec.hits.size(), 1u) << c.name;
        EXPECT_EQ(static_cast<int>(rec.hits[0].frame - start), 31) << c.name;
        EXPECT_EQ(std::fabs(Yaw(rig.arm->localRotation())) > 1.0f, c.posed) << c.name;
    }
}

// Events are raised for each crossing within the time a step covers, not once per step.
TEST(Animator, LoopingEventFiresOncePerPassEvenWhenAFrameSkipsOverIt) {
    Rig rig;
    Animator& a = rig.Attach(Controller());
    auto& rec = rig.root->AddComponent<RecordingReceiver>();
    // Keeps Walk from returning to Idle while the passes are counted.
    a.SetInteger("State", 1);
    a.Play("Walk", 0, 0);
    // Three passes, with Step at 0.3, 1.3 and 2.3.
    rig.te.Seconds(3.0f);
    EXPECT_EQ(rec.hits.size(), 3u);
    rec.hits.clear();
    // One long step across two and a half passes: 3.3, 4.3 and 5.3 are inside (3.0, 5.5].
    a.Evaluate(2.5f);
    EXPECT_EQ(rec.hits.size(), 3u);
    rec.hits.clear();
    // Backwards across 0.3 once.
    a.Play("Walk", 0, 0.5f);
    a.speed = -1;
    // Playback runs from 0.5 down to 0.25. Evaluate takes the time step directly, without an
    // engine frame.
    a.Evaluate(0.25f);
    EXPECT_EQ(rec.hits.size(), 1u);
}

// Play sets the starting point without raising the events it jumps over, and at speed 0 the pose
// is still written.
TEST(Animator, PlayAtANormalisedTimeSkipsEarlierEventsAndHoldsAtSpeedZero) {
    Rig rig;
    Animator& a = rig.Attach(Controller());
    auto& rec = rig.root->AddComponent<RecordingReceiver>();
    a.Play("Swing", 0, 0.6f);
    a.speed = 0;
    rig.te.Frame(5);
    EXPECT_TRUE(rec.hits.empty()) << "the jump went past the event";
    EXPECT_NEAR(a.GetCurrentStateInfo(0).normalizedTime, 0.6f, 1e-6);
    // 0.6 of the 120 degree swing is 72.
    EXPECT_NEAR(Yaw(rig.arm->localRotation()), 72, 1e-2);

    a.Play("Swing", 0, 0.51f);
    // Five frames at speed 0 all stand on the event's time, yet it is raised only in the first of
    // them.
    rig.te.Frame(5);
    EXPECT_EQ(rec.hits.size(), 1u) << "starting exactly on the event fires it once";

    a.Play("Swing", 0, 0.2f);
    a.speed = 1.5f;
    rig.te.Frame(60);
    // The second hit comes from running on from 0.2 past 0.51. The clip ends within these 60
    // frames and Idle has no events, so no more can follow.
    EXPECT_EQ(rec.hits.size(), 2u);
}

// Covers the defaults of Play when time or layer is left out, and the arguments it refuses.
TEST(Animator, PlayKeepsTimeOnTheCurrentStateWhenAskedAndRejectsUnknownStates) {
    Rig rig;
    Animator& a = rig.Attach(Controller());
    a.SetInteger("State", 1);
    a.Play("Walk", 0, 0.25f);
    rig.te.Frame(6);
    // No time is given and Walk is already current, so its time runs on: 0.25 plus 6/60 is 0.35.
    a.Play("Walk");
    EXPECT_NEAR(a.GetCurrentStateInfo(0).normalizedTime, 0.35f, 1e-4);
    // Without a layer the state is searched for in all layers, and Wave is found in the second.
    a.Play("Wave");
    EXPECT_EQ(a.GetCurrentStateInfo(1).name, "Wave");
    EXPECT_THROW(a.Play("Nope"), std::invalid_argument);
    // A time that is not a number is refused; once stored it would spoil the later time sums.
    EXPECT_THROW(a.Play("Walk", 0, std::nanf("")), std::invalid_argument);
    // Naming a layer limits the search to it, and the base layer has no Wave.
    EXPECT_THROW(a.Play("Wave", 0), std::invalid_argument);
}

// Upper's weight mixes its pose over the base pose, and only for Hand. Half of Wave's 90 degrees
// is 45.
TEST(Animator, LayerWeightBlendsOnlyTheMaskedBones) {
    Rig rig;
    Animator& a = rig.Attach(Controller());
    a.Play("Wave", 1, 0);
    struct Case {
        float weight;
        float handYaw;
    };
    for (const Case c : {Case{0, 0}, Case{0.5f, 45}, Case{1, 90}}) {
        a.SetLayerWeight(1, c.weight);
        // A step of 0 writes the pose for the new weight without moving time on.
        a.Evaluate(0);
        EXPECT_NEAR(Yaw(rig.hand->localRotation()), c.handYaw, 1e-2) << c.weight;
        EXPECT_NEAR(Yaw(rig.arm->localRotation()), 0, 1e-3) << "Arm is outside the mask";
    }
    // Weights are clamped to at most 1. The base layer stays at 1 whatever is asked, since there
    // is nothing below it to blend with.
    a.SetLayerWeight(1, 3);
    EXPECT_FLOAT_EQ(a.GetLayerWeight(1), 1);
    a.SetLayerWeight(0, 0.2f);
    EXPECT_FLOAT_EQ(a.GetLayerWeight(0), 1);
    EXPECT_THROW(a.SetLayerWeight(2, 1), std::out_of_range);
    EXPECT_EQ(a.GetLayerIndex("Upper"), 1);
}

// The order of the calls depends on the kind of change: a fade enters the new state before it
// leaves the old one, an instant change leaves first.
TEST(Animator, BehavioursSeeEnterAndExitInOrder) {
    auto c = Controller();
    // The behaviours of all three states write here through a reference, so one list shows the
    // order of calls across states.
    std::vector<std::string> log;
    for (const char* s : {"Idle", "Walk", "Swing"})
        c->AddBehaviour(0, s, [&] { return std::make_unique<LoggingBehaviour>(log); });
    Rig rig;
    Animator& a = rig.Attach(c);
    EXPECT_EQ(log, std::vector<std::string>({"enter Idle@0"}));
    log.clear();

    a.SetInteger("State", 1);
    rig.te.Frame(1);
    EXPECT_EQ(log, std::vector<std::string>({"enter Walk@0"})) << "a cross-fade enters first";
    // Idle is left only when the fade has ended, which is why its exit appears now and not in the
    // frame before.
    rig.te.Seconds(0.3f);
    EXPECT_EQ(log, std::vector<std::string>({"enter Walk@0", "exit Idle@0"}));
    log.clear();

    a.SetInteger("State", 0);
    rig.te.Frame(1);
    EXPECT_EQ(log, std::vector<std::string>({"exit Walk@0", "enter Idle@0"}))
        << "an instant switch leaves first";
    log.clear();

    a.Play("Swing", 0, 0.9f);
    // Checked without running a frame: Play calls the behaviours before it returns.
    EXPECT_EQ(log, std::vector<std::string>({"exit Idle@0", "enter Swing@0"}));
    log.clear();
    a.Play("Swing", 0, 0.5f);
    EXPECT_TRUE(log.empty()) << "replaying the current state only moves its time";
}

// The callbacks change a parameter while the animator is in the middle of its own update, and that
// has to be allowed.
TEST(Animator, BehaviourMayDriveTheParametersItGuards) {
    // The movement guard pattern: entering a state blocks "State", leaving it releases it.
    struct Guard : StateMachineBehaviour {
        void OnStateEnter(Animator& a, const AnimatorStateInfo&, int) override { a.SetInteger("State", 100); }
        void OnStateExit(Animator& a, const AnimatorStateInfo&, int) override { a.SetInteger("State", 0); }
    };
    auto c = Controller();
    c->AddBehaviour<Guard>(0, "Swing");
    Rig rig;
    Animator& a = rig.Attach(c);
    a.SetTrigger("Go");
    rig.te.Frame(1);
    EXPECT_EQ(a.GetInteger("State"), 100);
    // Longer than the 1 s swing, so the exit time has been reached. Leaving sets State to 0, which
    // does not match Idle's rule for Walk, so Idle stays current.
    rig.te.Seconds(1.1f);
    EXPECT_EQ(a.GetCurrentStateInfo(0).name, "Idle");
    EXPECT_EQ(a.GetInteger("State"), 0);
}

// A behaviour added to a running animator has missed the entry into the current state, so it gets
// that call at once. Without it, an exit could come with no enter before it.
TEST(Animator, PerAnimatorBehaviourEntersAtOnceWhenItsStateIsCurrent) {
    Rig rig;
    Animator& a = rig.Attach(Controller());
    std::vector<std::string> log;
    a.AddStateBehaviour(0, "Idle", std::make_unique<LoggingBehaviour>(log));
    EXPECT_EQ(log, std::vector<std::string>({"enter Idle@0"}));
    EXPECT_NE(a.GetBehaviour<LoggingBehaviour>(), nullptr);
    // Wave belongs to the other layer, so it is unknown in layer 0.
    EXPECT_THROW(a.AddStateBehaviour(0, "Wave", std::make_unique<LoggingBehaviour>(log)),
                 std::invalid_argument);
}

// Unknown names and use as the wrong type both throw, on writing and on reading, so a misspelt
// parameter cannot go unnoticed.
TEST(Animator, ParameterMisuseThrows) {
    Rig rig;
    Animator& a = rig.Attach(Controller());
    EXPECT_THROW(a.SetInteger("Nope", 1), std::invalid_argument);
    EXPECT_THROW(a.SetTrigger("State"), std::invalid_argument);
    EXPECT_THROW(a.GetBool("Go"), std::invalid_argument);
    a.SetBool("Flag", true);
    EXPECT_TRUE(a.GetBool("Flag"));
}

// Bones are bound by name below the animator's object when it is attached. The clips move Arm and
// Hand, so each name must be found exactly once.
TEST(Animator, BindingFailsLoudlyOnAMissingOrAmbiguousBone) {
    testing_support::TestEngine te;
    GameObject& root = te.Create("Rig");
    // Hand is present, so Arm is the only bone that can be reported.
    te.scene().CreateObject("Hand", root.transform());
    try {
        root.AddComponent<Animator>(Controller());
        ADD_FAILURE() << "bound without an Arm";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("'Arm'"), std::string::npos) << e.what();
    }
    GameObject& twice = te.Create("Twice");
    GameObject& arm = te.scene().CreateObject("Arm", twice.transform());
    te.scene().CreateObject("Hand", arm.transform());
    // The second Arm makes the name ambiguous. Binding must refuse it, not pick one of the two.
    te.scene().CreateObject("Arm", twice.transform());
    EXPECT_THROW(twice.AddComponent<Animator>(Controller()), std::runtime_error);
}

// A controller built in code skips the file checks; a transition it cannot resolve must stop the
// binding, not fire later into a state that does not exist.
TEST(Animator, BindingFailsLoudlyOnATransitionItCannotResolve) {
    struct Case {
        const char* name;
        AnimatorTransition transition;
        const char* named;
    };
    // The first row has an empty source, which means any state. The message must name what could
    // not be resolved.
    const Case cases[] = {
        {"unknown target", {"", "Nowhere", {{"Go", AnimatorConditionMode::If, 0}}}, "'Nowhere'"},
        {"unknown parameter", {"Swing", "Walk", {{"Speed", AnimatorConditionMode::Greater, 1}}}, "'Speed'"},
    };
    for (const Case& c : cases) {
        auto controller = Controller();
        // Added straight to the finished controller, after FromJson has done its checks.
        controller->layers[0].transitions.push_back(c.transition);
        Rig rig;
        try {
            rig.Attach(controller);
            ADD_FAILURE() << c.name << ": bound";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.named), std::string::npos) << c.name << ": " << e.what();
        }
    }
}

// Nothing on the rig receives events here. Walk passes Step at 0.3, 1.3 and 2.3 in 2.5 s, yet a
// single error is logged for the three.
TEST(Animator, EventWithoutReceiverIsLoggedOnce) {
    Rig rig;
    Animator& a = rig.Attach(Controller());
    LogCapture capture;
    a.SetInteger("State", 1);
    a.Play("Walk", 0, 0);
    rig.te.Seconds(2.5f);
    EXPECT_EQ(capture.CountAtLeast(LogLevel::Error), 1);
    EXPECT_TRUE(capture.Contains("event 'Step'"));
}

// The engine keeps a list of animators that it advances. A destroyed one that stayed in it would
// be used after its end.
TEST(Animator, DestroyedAnimatorLeavesTheEngineList) {
    Rig rig;
    Animator& a = rig.Attach(Controller());
    EXPECT_EQ(rig.te.engine().animation().count(), 1u);
    Destroy(&a);
    rig.te.Frame(2);
    EXPECT_EQ(rig.te.engine().animation().count(), 0u);
}

// The bone goes away after binding, so the animator still has an entry for it. Wave animates
// exactly that bone, and the frames must run on without touching it.
TEST(Animator, DestroyedBoneIsSkipped) {
    Rig rig;
    Animator& a = rig.Attach(Controller());
    Destroy(&rig.hand->gameObject());
    rig.te.Frame(1);
    a.Play("Wave", 1, 0);
    rig.te.Frame(3);
    EXPECT_EQ(a.GetCurrentStateInfo(1).name, "Wave");
}

// The added transition fades from Swing to Walk over half a second as soon as State is 1, without
// waiting for an exit time.
TEST(Animator, StateBeingFadedOutRaisesNoMoreEvents) {
    auto c = Controller();
    c->layers[0].transitions.push_back(AnimatorTransition{
        "Swing", "Walk", {{"State", AnimatorConditionMode::Equals, 1}}, false, 1, 0.5f, 0, false});
    Rig rig;
    Animator& a = rig.Attach(c);
    auto& rec = rig.root->AddComponent<RecordingReceiver>();
    a.Play("Swing", 0, 0.3f);
    a.SetInteger("State", 1);
    // After 0.4 s the swing stands at about 0.7 and Walk is past its Step at 0.3, while the fade
    // is not yet over.
    rig.te.Seconds(0.4f);  // the swing passes its 0.51 contact while fading out
    EXPECT_TRUE(a.IsInTransition(0));
    ASSERT_EQ(rec.hits.size(), 1u);
    EXPECT_EQ(rec.hits[0].name, "Step") << "the state fading in fires its own";
    rig.te.Seconds(1.0f);
    // Walk goes on looping and may raise more Steps, so only the absence of Hit is checked.
    for (const auto& h : rec.hits) EXPECT_NE(h.name, "Hit");
}

// The fade is started by a call instead of a rule, with Walk entering at half its length. State is
// 1 so that Walk stays once it is current.
TEST(Animator, CrossFadeBlendsLikeATransitionAndScalesWithSpeed) {
    Rig rig;
    Animator& a = rig.Attach(Controller());
    a.SetInteger("State", 1);
    a.speed = 2;
    a.CrossFade("Walk", 0.5f, 0, 0.5f);
    EXPECT_EQ(a.GetNextStateInfo(0).name, "Walk");
    EXPECT_NEAR(a.GetNextStateInfo(0).normalizedTime, 0.5f, 1e-6);
    // Speed scales the fade as well as the clips: 0.2 s count as 0.4 of the 0.5, and the next 0.1
    // s bring it to 0.6.
    rig.te.Seconds(0.2f);
    EXPECT_TRUE(a.IsInTransition(0));
    rig.te.Seconds(0.1f);
    EXPECT_FALSE(a.IsInTransition(0)) << "0.5 s of fade at speed 2";
    EXPECT_EQ(a.GetCurrentStateInfo(0).name, "Walk");
}
