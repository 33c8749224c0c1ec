// One broken component or scene builder never takes a load, the frame or the app down.
#include <gtest/gtest.h>

#include <stdexcept>

#include "support/TestEngine.h"

using namespace engine;

namespace {

// Kept outside the component so that several probes can add to one set of numbers, as the two good
// ones do below.
struct Counts {
    int awake = 0, enable = 0, update = 0, destroy = 0;
};

/// Counts its hooks; throws from the one named in `failIn`.
class Probe : public Component {
public:
    Probe(Counts& counts, std::string failIn = {}) : counts_(counts), failIn_(std::move(failIn)) {}
    void Awake() override {
        // Counted before the throw, so a failing call is included.
        ++counts_.awake;
        Fail("Awake");
    }
    void OnEnable() override {
        ++counts_.enable;
        Fail("OnEnable");
    }
    void Update() override {
        ++counts_.update;
        Fail("Update");
    }
    void OnDestroy() override { ++counts_.destroy; }

private:
    void Fail(const char* hook) {
        // Compares the text, not the pointer. The empty default matches no hook name, so such a
        // probe does not throw.
        if (failIn_ == hook) throw std::runtime_error(std::string("layer mask names an unknown bone in ") + hook);
    }
    Counts& counts_;
    std::string failIn_;
};

}  // namespace

TEST(LoadFailure, ComponentThatThrowsWhileWakingIsNamedAndTheLoadCompletes) {
    for (const char* hook : {"Awake", "OnEnable"}) {
        testing_support::TestEngine t;
        Counts good, bad;
        t.engine().scenes().Register("Course", [&](Scene& s) {
            s.CreateObject("before").AddComponent<Probe>(good);
            // Placed between two good objects, so that one of them still has to be woken after the
            // failure.
            s.CreateObject("Golfer 3").AddComponent<Probe>(bad, hook);
            s.CreateObject("after").AddComponent<Probe>(good);
        });
        int loaded = 0;
        t.engine().scenes().sceneLoaded.Subscribe([&](Scene&, LoadSceneMode) { ++loaded; });
        LogCapture log;
        t.engine().scenes().LoadScene("Course");
        ASSERT_NO_THROW(t.Frame(3)) << hook;
        EXPECT_EQ(loaded, 1) << hook;
        EXPECT_EQ(good.awake, 2) << hook;
        // Two probes over three frames make 6, so the frame that performs the load also runs its
        // updates.
        EXPECT_EQ(good.update, 6) << hook;
        EXPECT_EQ(bad.update, 0) << hook << ": a component that failed to wake stays off";
        EXPECT_TRUE(log.Contains("scene 'Course', object 'Golfer 3'")) << hook;
        // The log line has to join the hook's name with the exception's own text.
        EXPECT_TRUE(log.Contains(std::string("::") + hook + " failed: layer mask")) << hook;
        // The failure also reaches the engine's notices, not just the log.
        EXPECT_NE(t.engine().notices().Joined().find("Golfer 3"), std::string::npos) << hook;
    }
}

TEST(LoadFailure, BuilderThatThrowsIsRefusedAsAWhole) {
    testing_support::TestEngine t;
    Counts counts;
    t.engine().scenes().Register("Broken", [&](Scene& s) {
        // The component is added before the builder throws. Had AddComponent woken it at once, as
        // it does on a live object, the count would be 1 instead of 0.
        s.CreateObject("woken too early?").AddComponent<Probe>(counts);
        throw std::runtime_error("match.json: ball.mass: must be greater than 0");
    });
    t.engine().scenes().Register("Menu", [&](Scene& s) { s.CreateObject("menu"); });
    std::string failed, why;
    t.engine().scenes().sceneLoadFailed.Subscribe([&](const std::string& n, const std::string& e) {
        failed = n;
        why = e;
    });
    LogCapture log;
    t.engine().scenes().LoadScene("Broken");
    ASSERT_NO_THROW(t.Frame(2));
    EXPECT_EQ(counts.awake, 0) << "nothing of a refused scene wakes";
    EXPECT_EQ(failed, "Broken");
    EXPECT_EQ(why, "match.json: ball.mass: must be greater than 0");
    // The object made before the throw is discarded along with its scene.
    EXPECT_EQ(t.engine().Find("woken too early?"), nullptr);
    EXPECT_NE(t.engine().notices().Text("scene").find("ball.mass"), std::string::npos);
    // The app goes on: another scene loads and the notice ends.
    t.engine().scenes().LoadScene("Menu");
    t.Frame();
    EXPECT_NE(t.engine().Find("menu"), nullptr);
    // A successful load clears the notice that the failed one left under "scene".
    EXPECT_EQ(t.engine().notices().Text("scene"), "");
}

TEST(LoadFailure, ComponentThatThrowsEveryFrameIsStoppedOnce) {
    testing_support::TestEngine t;
    Counts bad, good;
    t.Create("flaky").AddComponent<Probe>(bad, "Update");
    t.Create("steady").AddComponent<Probe>(good);
    LogCapture log;
    ASSERT_NO_THROW(t.Frame(5));
    // As the count is raised before the throw, 1 means the hook was not called again in the four
    // frames that followed.
    EXPECT_EQ(bad.update, 1);
    EXPECT_EQ(good.update, 5);
    // One error for the whole run, not one per frame.
    EXPECT_EQ(log.CountAtLeast(LogLevel::Error), 1);
}
