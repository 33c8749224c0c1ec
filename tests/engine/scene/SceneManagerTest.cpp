/*
 * Checks how the engine switches between scenes built by registered functions. LoadScene only
 * accepts a request, and the next frame runs the builder and replaces the scenes. An unregistered
 * name is turned down at once, with a false result and a log line naming it.
 */
#include <gtest/gtest.h>

#include "support/TestEngine.h"

using namespace engine;

TEST(SceneManager, LoadsAtFrameBoundaryAndKeepsPersistentObjects) {
    testing_support::TestEngine t;
    auto& sm = t.engine().scenes();
    int built = 0;
    sm.Register("A", [&](Scene& s) {
        ++built;
        s.CreateObject("inA");
    });
    sm.Register("B", [&](Scene& s) { s.CreateObject("inB"); });
    std::vector<std::string> loaded;
    sm.sceneLoaded.Subscribe([&](Scene& s, LoadSceneMode) { loaded.push_back(s.name()); });

    GameObject& keeper = t.Create("keeper");
    // Moves keeper out of reach of the coming load; doomed, left in the old scene, is deleted by
    // it.
    t.engine().DontDestroyOnLoad(keeper);
    Ref<GameObject> keep(&keeper);
    GameObject& doomed = t.Create("doomed");
    Ref<GameObject> doomedRef(&doomed);

    ASSERT_TRUE(sm.LoadScene("A"));
    EXPECT_EQ(built, 0);  // not before the frame boundary
    t.Frame();
    EXPECT_EQ(built, 1);
    EXPECT_EQ(sm.activeScene().name(), "A");
    EXPECT_TRUE(keep);
    EXPECT_FALSE(doomedRef);
    EXPECT_NE(t.engine().Find("inA"), nullptr);

    ASSERT_TRUE(sm.LoadScene("B", LoadSceneMode::Additive));
    t.Frame();
    // An additive load leaves the active scene as it was.
    EXPECT_EQ(sm.activeScene().name(), "A");
    EXPECT_NE(t.engine().Find("inB"), nullptr);
    sm.UnloadScene("B");
    t.Frame();
    EXPECT_EQ(t.engine().Find("inB"), nullptr);
    EXPECT_EQ(loaded, (std::vector<std::string>{"A", "B"}));
}

TEST(SceneManager, UnknownSceneIsRefused) {
    testing_support::TestEngine t;
    LogCapture log;
    EXPECT_FALSE(t.engine().scenes().LoadScene("Nope"));
    EXPECT_TRUE(log.Contains("Nope"));
}
