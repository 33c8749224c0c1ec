/*
 * Tests the tutorial at two levels. The step table feeds TutorialFrameFor with a state and a view
 * of the golfer and compares the returned hint change and steps, with no scene involved. The scene
 * test builds the real tutorial, sets the golfer's state and points by hand and follows the
 * manager from the first swipe to the stored completion key and the load of the game scene.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/TutorialManager.h"
#include "app/TutorialScene.h"
#include "app/TutorialSteps.h"
#include "app/TutorialUI.h"
#include "engine/prefs/Preferences.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "golfers/AimerInput.h"
#include "kit/Pulse.h"
#include "kit/SceneNames.h"
#include "match/ControlsHelper.h"
#include "match/ControlsHelper2.h"
#include "match/GameScene.h"
#include "support/TestEngine.h"

using namespace swingshot;
using G = PlayerController::State;
using S = TutorialState;
using Step = TutorialStep;

namespace {

// One row of the step table: the state and view that go in, and the hint change and ordered steps
// that must come out. The name appears in a failure message.
struct TutorialCase {
    const char* name;
    S state;
    TutorialView view;
    HintChange hint;
    std::vector<Step> steps;
};

// Builds a view from the three values most rows need. Everything else keeps its default, so a test
// of another field sets it afterwards.
TutorialView See(float swipe, G golfer, int points = 0) {
    TutorialView v;
    v.swipe = swipe;
    v.golfer = golfer;
    v.points = points;
    return v;
}

}  // namespace

TEST(TutorialSteps, ReactToTheSwipeAndTheGolfer) {
    // The rows use the tuning's own limits, so they test the exact edge: a swipe equal to a limit
    // does not pass it yet, and aimSwipe + 0.5 does.
    const TutorialTuning t;
    const TutorialCase cases[] = {
        {"no swipe shows the first hint", S::Start, See(0, G::Idling), HintChange::Show, {}},
        {"a faint swipe leaves the hint", S::Start, See(t.hideHintSwipe, G::Aiming), HintChange::Keep, {}},
        {"a medium swipe hides the hint without aiming", S::Start, See(t.aimSwipe, G::Aiming), HintChange::Hide, {}},
        {"a strong swipe starts the guided aim", S::Start, See(t.aimSwipe + 0.5f, G::Aiming), HintChange::Hide, {Step::Aim}},
        {"the aim goes on in the same frame", S::Start, See(20, G::TakingShot), HintChange::Hide, {Step::Aim, Step::TakingShot}},
        {"a given-up swipe goes back", S::Aiming, See(0, G::Idling), HintChange::Keep, {Step::BackToStart}},
        {"the guided shot leaves", S::Aiming, See(20, G::TakingShot), HintChange::Keep, {Step::TakingShot}},
        {"a rolling ball waits", S::TakingShot, See(0, G::TakingShot, 30), HintChange::Keep, {}},
        {"exactly 10 points count", S::TakingShot, See(0, G::Idling, 10), HintChange::Keep, {Step::TryYourself, Step::PulseTryYourself}},
        {"9 points are tried again", S::TakingShot, See(0, G::Idling, 9), HintChange::Keep, {Step::BackToStart, Step::PulseTryAgain}},
        {"the free shot leaves", S::TryYourself, See(20, G::TakingShot), HintChange::Keep, {Step::TryYourselfTakingShot}},
        {"a weak free shot is tried again", S::TryYourselfTakingShot, See(0, G::Idling, 9), HintChange::Keep, {Step::TryYourself, Step::PulseTryAgain}},
        {"a good free shot ends it", S::TryYourselfTakingShot, See(0, G::Idling, 10), HintChange::Keep, {Step::EndOfShot}},
        {"the end is final", S::EndOfShot, See(30, G::TakingShot, 50), HintChange::Keep, {}},
        {"the meter shot leaves", S::Meter, See(0, G::TakingShot), HintChange::Keep, {Step::TakingShot}},
    };
    for (const TutorialCase& c : cases) {
        // The function only returns what should happen. Two steps can come from one frame, as when
        // a swipe of 20 is already a shot: first Aim, then TakingShot.
        const TutorialFrame frame = TutorialFrameFor(c.state, c.view);
        EXPECT_EQ(frame.firstHint, c.hint) << c.name;
        EXPECT_EQ(frame.steps, c.steps) << c.name;
    }
}

TEST(TutorialSteps, TakeShotHidesOffTheMarkAndFollowsTheMeter) {
    TutorialView v = See(10, G::Meter);
    v.aimEndToMark = 3.5f;
    // At 3.5 from the mark the button is hidden, at exactly 3 it is not. The golfer being at the
    // meter adds the second step, so one frame can return both.
    EXPECT_EQ(TutorialFrameFor(S::TakeShot, v).steps, (std::vector<Step>{Step::HideTakeShot, Step::Meter}));
    v.aimEndToMark = 3;
    // With the golfer back to aiming and the distance at the limit, neither reason is left and the
    // list is empty.
    v.golfer = G::Aiming;
    EXPECT_TRUE(TutorialFrameFor(S::TakeShot, v).steps.empty());
}

// The real tutorial scene, its golfer's state set by hand as its shots would set it.
struct TutorialSceneTest : ::testing::Test {
    // Declared before the engine because the engine's initialiser uses its path. Members are
    // destroyed in reverse, so the engine closes before the folder goes.
    testing_support::TempDir dir;
    testing_support::TestEngine t{1, dir.path()};
    TutorialManager* tutorial = nullptr;
    void SetUp() override {
        RegisterMatchScenes(t.engine());  // the shot preview's simulation scene
        t.engine().scenes().Register(scenes::kTutorial, BuildTutorialScene);
        // An empty game scene is enough for Continue to have somewhere to go.
        t.engine().scenes().Register(scenes::kGame, [](engine::Scene&) {});
        t.engine().scenes().LoadScene(scenes::kTutorial);
        t.Frame(2);
        tutorial = TutorialManager::Instance;
        ASSERT_NE(tutorial, nullptr);
    }
    // Sets what the manager reads and calls its Update directly, without an engine frame, so the
    // golfer's own update cannot change the state in between. Leaving out the velocity clears the
    // swipe.
    void Golfer(G state, int points, engine::Vec3 velocity = engine::Vec3(0)) {
        tutorial->mainPlayer->state = state;
        tutorial->mainPlayer->points = points;
        tutorial->mainPlayer->shotVelocity = velocity;
        tutorial->Update();
    }
};

TEST_F(TutorialSceneTest, TwoGoodShotsAfterAWeakOneEndItAndTheKeyIsWrittenOnce) {
    EXPECT_EQ(tutorial->state, S::Start);
    // This velocity has a length of about 17.2, which is strong enough to go from Start to Aiming
    // in one update.
    Golfer(G::Aiming, 0, engine::Vec3(0, 10, 14));
    EXPECT_EQ(tutorial->state, S::Aiming);
    EXPECT_TRUE(tutorial->controlsHelper2->showing);
    EXPECT_TRUE(tutorial->aimerInput->backSwingStopped);
    Golfer(G::TakingShot, 0);
    // A shot is two updates: TakingShot while the ball is under way, then Idling with the points
    // it earned. Nine is one short of the ten needed.
    Golfer(G::Idling, 9);  // weak: back to the start, points cleared
    EXPECT_EQ(tutorial->state, S::Start);
    EXPECT_EQ(tutorial->mainPlayer->points, 0);
    EXPECT_FALSE(tutorial->aimerInput->backSwingStopped);
    EXPECT_TRUE(tutorial->tryAgain->gameObject().activeSelf());
    Golfer(G::Aiming, 0, engine::Vec3(0, 10, 14));
    Golfer(G::TakingShot, 0);
    Golfer(G::Idling, 12);
    EXPECT_EQ(tutorial->state, S::TryYourself);
    // Both guided shots count, the weak one as well as the good one.
    EXPECT_EQ(tutorial->shotsCount, 2);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("tutorialCompleted", 0), 0);  // nothing stored before the end
    Golfer(G::TakingShot, 0);
    // The free shot after the guided one ends the tutorial with exactly ten points.
    Golfer(G::Idling, 10);
    EXPECT_EQ(tutorial->state, S::EndOfShot);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("tutorialCompleted", 0), 1);
    EXPECT_FALSE(tutorial->aimerInput->inputEnabled);
    EXPECT_TRUE(tutorial->tutorialUI->continueButton->gameObject().activeSelf());
    EXPECT_TRUE(tutorial->tutorialUI->endOfShotContainer->activeSelf());

    engine::PlayerPrefs::SetInt("tutorialCompleted", 7);  // any later write would put 1 back
    Golfer(G::TakingShot, 0);
    Golfer(G::Idling, 40);
    EXPECT_EQ(tutorial->state, S::EndOfShot);
    // The 7 is still there, so another good shot after the end did not write the key again.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("tutorialCompleted", 0), 7);

    tutorial->tutorialUI->Continue();
    t.Frame(2);
    EXPECT_EQ(t.scene().name(), scenes::kGame);
}
