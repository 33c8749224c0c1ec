/*
 * Checks the pause menu against the real match scene: opening and closing it, stopping the clock,
 * and when quitting needs a confirmation. Each test loads the scene afresh and drives the menu
 * either by direct calls or by Escape presses that go through the shared input state. The tests
 * tell the two quit paths apart by whether a match is running.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/input/Input.h"
#include "engine/time/Clock.h"
#include "golfers/PlayerController.h"
#include "kit/ui/Popup.h"
#include "match/GameManager.h"
#include "match/GameScene.h"
#include "match/GameUI.h"
#include "match/PauseMenu.h"
#include "match/RoundManager.h"
#include "support/TestEngine.h"

using namespace swingshot;

namespace {

/// The match scene with its pause menu; Escape fed through the real key state.
struct Pause : ::testing::Test {
    testing_support::TestEngine t{3};

    void SetUp() override {
        // The input state is shared by the whole process, so it is cleared before and after each
        // test; a key left down would leak into the next one.
        engine::Input::State() = engine::InputState();
        RegisterMatchScenes(t.engine());
        t.engine().scenes().LoadScene(kGameSceneName);
        t.Frame();
        // A fatal failure here makes the test framework skip the test body, so menu() is not
        // called on a null instance.
        ASSERT_NE(PauseMenu::Instance, nullptr);
    }
    void TearDown() override { engine::Input::State() = engine::InputState(); }
    PauseMenu& menu() { return *PauseMenu::Instance; }
    void Escape() {
        // The press gets a frame of its own and is released afterwards, so a second Escape()
        // counts as a new press rather than a held key.
        engine::Input::State().BeginFrame();
        engine::Input::State().KeyDown(engine::Key::Escape);
        t.Frame();
        engine::Input::State().KeyUp(engine::Key::Escape);
        engine::Input::State().BeginFrame();
    }
};

TEST_F(Pause, EscapePausesTheClockAndEscapeAgainResumes) {
    Escape();
    EXPECT_TRUE(menu().pause->isOpen());
    EXPECT_TRUE(menu().paused());
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    const double before = t.engine().clock().time;
    t.Frame(30);
    // Exact equality is right here: at time scale 0 each of the 30 frames adds nothing to the
    // clock.
    EXPECT_EQ(t.engine().clock().time, before) << "the match stands still";
    Escape();
    EXPECT_FALSE(menu().pause->isOpen());
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_FALSE(t.engine().quitRequested());
}

TEST_F(Pause, QuitBeforeTheMatchLeavesAtOnce) {
    menu().Open();
    menu().Quit();
    EXPECT_TRUE(t.engine().quitRequested());
}

// A running match is never given up by one key or one tap: the question comes first, and Escape
// or "keep playing" goes back to the game.
TEST_F(Pause, QuitDuringTheMatchAsksFirst) {
    GameManager::Instance->gameUI->Play();
    t.Seconds(2);
    // Without this check a match that failed to start would take the immediate quit path and blur
    // the failures below.
    ASSERT_TRUE(menu().MatchRunning());
    Escape();
    menu().Quit();
    EXPECT_FALSE(t.engine().quitRequested());
    EXPECT_TRUE(menu().confirmQuit->isOpen());
    EXPECT_FALSE(menu().pause->isOpen());
    Escape();
    EXPECT_FALSE(menu().confirmQuit->isOpen());
    EXPECT_TRUE(menu().pause->isOpen()) << "Escape steps back to the pause";
    menu().Quit();
    // Resume goes from the question straight back to the game, while Escape above goes back only
    // one step, to the pause.
    menu().Resume();
    EXPECT_FALSE(menu().paused());
    EXPECT_FALSE(t.engine().quitRequested());
    menu().Quit();
    menu().QuitNow();
    EXPECT_TRUE(t.engine().quitRequested());
}

}  // namespace
