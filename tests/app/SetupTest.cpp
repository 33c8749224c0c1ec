/*
 * Checks which scene Setup loads, depending on the stored tutorial flag and on whether the
 * tutorial is registered, and that it sets the frame rate.
 */
#include <gtest/gtest.h>

#include "app/Setup.h"
#include "engine/prefs/Preferences.h"
#include "support/TestEngine.h"

using namespace engine;

namespace {
struct Case {
    bool tutorialDone;
    bool tutorialBuilt;
    const char* expected;
};
}  // namespace

TEST(Setup, ChoosesTutorialOnFirstRunAndGameSceneAfter) {
    const Case cases[] = {
        {false, true, "TutorialScene"},
        {true, true, "GameScene"},
        {false, false, "GameScene"},  // no tutorial in the build: straight to the game, with a log line
    };
    for (const Case& c : cases) {
        // A new engine for each case keeps the flag stored by the second case out of the third.
        testing_support::TestEngine t;
        auto& sm = t.engine().scenes();
        sm.Register("GameScene", [](Scene&) {});
        if (c.tutorialBuilt) sm.Register("TutorialScene", [](Scene&) {});
        if (c.tutorialDone) PlayerPrefs::SetInt("tutorialCompleted", 1);
        // Starts from 30, so that the 60 read below must come from Setup.
        t.engine().clock().targetFrameRate = 30;
        t.Create("setup").AddComponent<swingshot::Setup>();
        t.Frame(2);
        EXPECT_EQ(sm.activeScene().name(), c.expected);
        EXPECT_EQ(t.engine().clock().targetFrameRate, 60);
    }
}
