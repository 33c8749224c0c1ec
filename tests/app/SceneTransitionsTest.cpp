// The fade overlay: which loads fade, in real time, and who may be the overlay.
#include <gtest/gtest.h>

#include "app/SceneTransitions.h"
#include "engine/loop/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Clock.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "support/TestEngine.h"

using namespace swingshot;

namespace {

// Gives each test its own engine with two plain scenes and one whose builder makes another copy of
// the overlay.
struct Transitions : ::testing::Test {
    testing_support::TestEngine t;
    // Counts how often scene A is built, which shows that a load really took place and took place
    // once.
    int loadsOfA = 0;
    void SetUp() override {
        t.engine().scenes().Register("A", [this](engine::Scene& s) {
            ++loadsOfA;
            s.CreateObject("a");
        });
        t.engine().scenes().Register("B", [](engine::Scene& s) { s.CreateObject("b"); });
        t.engine().scenes().Register("WithCopy", [](engine::Scene& s) { SceneTransitions::Template().Instantiate(s); });
    }
    void TearDown() override {
        // The overlay outlives scene loads, so it is destroyed here and given a frame to go. The
        // next test then begins without it.
        if (SceneTransitions* st = SceneTransitions::Existing()) engine::Destroy(&st->gameObject());
        t.Frame();
    }
    SceneTransitions& st() { return SceneTransitions::Instance(); }
    bool covering() { return st().rootCanvas->gameObject().activeSelf(); }
    std::string active() { return t.engine().scenes().activeScene().name(); }
};

}  // namespace

TEST_F(Transitions, OneCallDecidesExactlyOneLoad) {
    // The default is what transitionType falls back to after a load; transitionType itself decides
    // the next load.
    st().defaultTransitionType = TransitionType::None;
    EXPECT_EQ(st().transitionType, TransitionType::None);
    t.engine().scenes().LoadScene("A");
    t.Frame();
    EXPECT_FALSE(covering()) << "the first load after creation shows no fade";

    st().DefaultTransition("B");
    EXPECT_TRUE(covering());
    // The overlay is active at once but still transparent: the fade out begins at 0 and the old
    // scene is still visible.
    EXPECT_EQ(st().fadeGroup->alpha, 0.0f);
    // A full transition takes two fade durations, one out and one in, with the load between them.
    // The extra 0.1 seconds carries the clock safely past each half.
    t.Seconds(st().fadeDuration + 0.1f);
    EXPECT_EQ(active(), "B");
    EXPECT_TRUE(covering()) << "fading back in";
    EXPECT_EQ(st().transitionType, TransitionType::None) << "back to the default for the next load";
    t.Seconds(st().fadeDuration + 0.1f);
    EXPECT_FALSE(covering());
    EXPECT_EQ(st().fadeGroup->alpha, 0.0f);

    // A default of Fade: a plain load fades in, a NoTransition load does not, and then Fade again.
    st().defaultTransitionType = TransitionType::Fade;
    // The last load left None here, so Fade is set by hand for the coming load. After that the
    // default takes over.
    st().transitionType = TransitionType::Fade;
    t.engine().scenes().LoadScene("A");
    t.Frame();
    EXPECT_TRUE(covering());
    EXPECT_GT(st().fadeGroup->alpha, 0.85f) << "restarted from opaque, one frame into the fade-in";
    t.Seconds(st().fadeDuration + 0.1f);
    // Overrides a single load only. Once B is loaded, the type is Fade again.
    st().NoTransition("B");
    EXPECT_EQ(st().transitionType, TransitionType::None);
    t.Frame();
    EXPECT_EQ(active(), "B");
    EXPECT_FALSE(covering());
    EXPECT_EQ(st().transitionType, TransitionType::Fade);
}

TEST_F(Transitions, FadesKeepTheirSpeedWhenTheGameIsPaused) {
    // With a scale of 0 game time stands still, so a fade measured in game time would never reach
    // its load.
    engine::Time::SetTimeScale(0);
    const int before = loadsOfA;
    st().DefaultTransition("A");
    // Counts frames at 60 per second: a fade of 0.5 seconds would give 30 frames plus 3 to spare.
    t.engine().RunFrames(static_cast<uint64_t>(st().fadeDuration * 60) + 3);
    EXPECT_EQ(loadsOfA, before + 1) << "the fade out ran on the real clock";
    // The time scale is static and would otherwise stay at 0 for the tests that follow.
    engine::Time::SetTimeScale(1);
}

TEST_F(Transitions, ACopyInASceneNeverReplacesTheRunningOverlay) {
    SceneTransitions& running = st();
    t.engine().scenes().LoadScene("WithCopy");
    t.Frame(2);
    // The reference was taken before the load, so this compares the object itself.
    EXPECT_EQ(&st(), &running);
    EXPECT_EQ(t.scene().FindObjectOfType<SceneTransitions>(), nullptr) << "the scene's copy destroyed itself";
    // An unknown scene is refused at the call, before any fade could cover the screen with nothing
    // to load.
    EXPECT_THROW(st().Fade("NoSuchScene"), std::invalid_argument);
    EXPECT_THROW(st().SyncedDefaultTransition("A"), std::logic_error) << "no room to synchronise with";
}
