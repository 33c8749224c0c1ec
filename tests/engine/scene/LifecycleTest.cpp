/*
 * Checks which hooks a component receives, how often and in what order, as objects are created,
 * switched off, copied from a template and destroyed. Recorder components append "id.Hook" strings
 * to the shared gEvents and small counting components raise gCalls; the tests then step the engine
 * and compare what was collected. Both are globals that outlive a test, so old entries have to be
 * dropped first: the fixture clears gEvents before its tests, while the plain TEST cases reset
 * whichever of the two they use.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/ObjectTemplate.h"
#include "support/TestEngine.h"

using namespace engine;

namespace {
std::vector<std::string> gEvents;

class HookRecorder : public Component {
public:
    // Prefix of the events this recorder pushes. On an active object AddComponent runs Awake and
    // OnEnable before it returns, so an id assigned to its result comes too late for those two,
    // which are logged as "r".
    std::string id = "r";
    int wiredValue = 0;
    // Copy of wiredValue taken when Awake runs: -1 means Awake has not run, 0 that it ran before
    // the value was wired.
    int seenInAwake = -1;
    void Awake() override {
        seenInAwake = wiredValue;
        gEvents.push_back(id + ".Awake");
    }
    void OnEnable() override { gEvents.push_back(id + ".OnEnable"); }
    void OnDisable() override { gEvents.push_back(id + ".OnDisable"); }
    void Start() override { gEvents.push_back(id + ".Start"); }
    void Update() override { gEvents.push_back(id + ".Update"); }
    void FixedUpdate() override { gEvents.push_back(id + ".FixedUpdate"); }
    void LateUpdate() override { gEvents.push_back(id + ".LateUpdate"); }
    void OnDestroy() override { gEvents.push_back(id + ".OnDestroy"); }
};

class LifecycleTest : public ::testing::Test {
protected:
    // Clearing before the body also drops whatever the previous fixture's engine may have logged
    // while it was destroyed, which happens after that test's body.
    void SetUp() override { gEvents.clear(); }
    testing_support::TestEngine t;
};
}  // namespace

TEST_F(LifecycleTest, FirstFrameOrder) {
    // A fixed step as long as the frame makes exactly one FixedUpdate fall into it.
    t.engine().clock().fixedDeltaTime = 1.0f / 60.0f;
    t.Create("o").AddComponent<HookRecorder>();
    // Awake and OnEnable run inside AddComponent, with no frame needed. Start waits for the next
    // frame, where it comes ahead of even FixedUpdate.
    EXPECT_EQ(gEvents, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
    gEvents.clear();
    t.Frame();
    EXPECT_EQ(gEvents, (std::vector<std::string>{"r.Start", "r.FixedUpdate", "r.Update", "r.LateUpdate"}));
}

TEST_F(LifecycleTest, DeactivationTurnsSubtreeOffAndOn) {
    GameObject& parent = t.Create("parent");
    GameObject& child = t.scene().CreateObject("child", parent.transform());
    child.AddComponent<HookRecorder>().id = "c";
    gEvents.clear();
    parent.SetActive(false);
    // activeSelf is the object's own switch, activeInHierarchy also depends on its ancestors. Only
    // the second changes for the child, which is why switching the parent back on is enough to
    // revive it.
    EXPECT_FALSE(child.activeInHierarchy());
    EXPECT_TRUE(child.activeSelf());
    t.Frame();
    // A whole frame ran, yet neither Start nor an update shows up: an inactive object gets no
    // frame hooks.
    EXPECT_EQ(gEvents, (std::vector<std::string>{"c.OnDisable"}));
    gEvents.clear();
    parent.SetActive(true);
    // OnEnable runs inside SetActive, and Awake is not repeated.
    EXPECT_EQ(gEvents, (std::vector<std::string>{"c.OnEnable"}));
}

TEST_F(LifecycleTest, ComponentOnInactiveObjectAwakesWhenActivated) {
    GameObject& o = t.Create("o");
    // The object is off before the component is added, so AddComponent holds back Awake as well as
    // OnEnable. A frame does not release them; activation does.
    o.SetActive(false);
    o.AddComponent<HookRecorder>();
    t.Frame();
    EXPECT_TRUE(gEvents.empty());
    o.SetActive(true);
    EXPECT_EQ(gEvents, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
}

TEST_F(LifecycleTest, DestroyIsDeferredToFrameEndAndRefsExpire) {
    GameObject& o = t.Create("o");
    GameObject& child = t.scene().CreateObject("child", o.transform());
    HookRecorder& r = child.AddComponent<HookRecorder>();
    // A Ref turns false once its target is deleted, so it can still be asked after the frame. The
    // plain references o, child and r dangle by then and must not be used.
    Ref<HookRecorder> ref(&r);
    Ref<GameObject> objRef(&o);
    t.Frame();
    gEvents.clear();
    Destroy(&o);
    EXPECT_TRUE(ref);  // still there until the frame ends
    EXPECT_TRUE(o.destroyPending());
    t.Frame();
    EXPECT_FALSE(ref);
    EXPECT_FALSE(objRef);
    // There is no update before OnDisable: objects already pending when the frame begins get no
    // per-frame hooks in it.
    EXPECT_EQ(gEvents, (std::vector<std::string>{"r.OnDisable", "r.OnDestroy"}));
    // Only the parent was passed to Destroy; a count of 0 shows that the child went with it.
    EXPECT_EQ(t.scene().objectCount(), 0u);
}

TEST_F(LifecycleTest, DestroyingOneComponentKeepsTheObject) {
    GameObject& o = t.Create("o");
    HookRecorder& r = o.AddComponent<HookRecorder>();
    Destroy(&r);
    // The lookup hides the component right after Destroy, with no frame in between.
    EXPECT_EQ(o.GetComponent<HookRecorder>(), nullptr);
    t.Frame();
    EXPECT_TRUE(o.components().empty());
    EXPECT_EQ(t.scene().objectCount(), 1u);
}

TEST_F(LifecycleTest, TemplateCopiesAwakeAfterWiringAndAreIndependent) {
    ObjectTemplate tmpl("thing", [](Scene& s) -> GameObject& {
        GameObject& root = s.CreateObject("thing");
        GameObject& part = s.CreateObject("part", root.transform());
        HookRecorder& r = part.AddComponent<HookRecorder>();
        // The value is wired after AddComponent has returned, yet seenInAwake must be 7. Inside a
        // template's builder Awake therefore has to wait, unlike in a live scene, where it runs
        // during AddComponent.
        r.wiredValue = 7;
        return root;
    });
    GameObject& a = tmpl.Instantiate(t.scene(), {1, 0, 0}, Quat(1, 0, 0, 0));
    GameObject& b = tmpl.Instantiate(a.transform());
    HookRecorder* ra = a.GetComponentInChildren<HookRecorder>();
    HookRecorder* rb = b.GetComponentInChildren<HookRecorder>();
    ASSERT_TRUE(ra && rb);
    EXPECT_NE(ra, rb);
    EXPECT_EQ(ra->seenInAwake, 7);
    EXPECT_EQ(b.transform().parent(), &a.transform());
    // a stands at x = 1 and b adds no offset of its own, so b's world x is 1 as well.
    EXPECT_FLOAT_EQ(b.transform().position().x, 1.0f);
    // b hangs under a, so the search from a finds the recorder in a's part and the one in b's.
    EXPECT_EQ(a.GetComponentsInChildren<HookRecorder>().size(), 2u);
    // The upward search begins at the component's own object.
    EXPECT_EQ(rb->GetComponentInParent<HookRecorder>(), rb);
}

TEST_F(LifecycleTest, DisabledComponentSkipsUpdatesButKeepsAwake) {
    GameObject& o = t.Create("o");
    HookRecorder& r = o.AddComponent<HookRecorder>();
    r.SetEnabled(false);
    gEvents.clear();
    t.Frame(2);
    EXPECT_TRUE(gEvents.empty());
    r.SetEnabled(true);
    t.Frame();
    EXPECT_EQ(gEvents.front(), "r.OnEnable");
    // Start was still owed, because the component was disabled before its first frame. It comes in
    // the first frame after enabling, following the OnEnable that SetEnabled triggers.
    EXPECT_EQ(gEvents[1], "r.Start");
}

namespace {
int gCalls = 0;
// C++ checks access against the static type of the call, so the frame loop can reach this private
// override through Component. Detecting the override must not depend on being able to name it from
// outside the class.
struct PrivateUpdate : Component {
private:
    void Update() override { ++gCalls; }
};
struct ProtectedLateUpdate : Component {
protected:
    void LateUpdate() override { ++gCalls; }
};
struct FixedBase : Component {
    void FixedUpdate() override { ++gCalls; }
};
// Declares no hook of its own; a check limited to the type's own members would miss the
// FixedUpdate it inherits.
struct InheritsFixed : FixedBase {};
struct OnlyStart : Component {
    void Start() override { ++gCalls; }
};
}  // namespace

// The frame loop skips components whose type does not override a hook; every way of overriding
// one must still be called each frame.
TEST(HookDetection, OverriddenHooksAreCalledEveryFrame) {
    struct Case {
        const char* name;
        void (*add)(GameObject&);
        int callsPerFrame;
    };
    const Case cases[] = {
        {"private Update", [](GameObject& o) { o.AddComponent<PrivateUpdate>(); }, 1},
        {"protected LateUpdate", [](GameObject& o) { o.AddComponent<ProtectedLateUpdate>(); }, 1},
        {"FixedUpdate from a base class", [](GameObject& o) { o.AddComponent<InheritsFixed>(); }, 3},
        {"no per-frame hook", [](GameObject& o) { o.AddComponent<OnlyStart>(); }, 0},
    };
    for (const Case& c : cases) {
        testing_support::TestEngine t;
        // Steps of 1/180 s in a frame of 1/60 s give three FixedUpdate calls a frame, so that row
        // expects 2 * 3 = 6 over the two counted frames.
        t.engine().clock().fixedDeltaTime = 1.0f / 180.0f;
        GameObject& o = t.Create("o");
        c.add(o);
        t.engine().Step(1.0f / 60.0f);  // Start
        // Reset after the first frame, so that the single Start of OnlyStart does not count
        // against its expected 0.
        gCalls = 0;
        t.engine().Step(1.0f / 60.0f);
        t.engine().Step(1.0f / 60.0f);
        EXPECT_EQ(gCalls, 2 * c.callsPerFrame) << c.name;
    }
}

namespace {
/// A view: it only turns state into what is drawn.
class DrawnRecorder : public HookRecorder {
public:
    static constexpr bool kDrawnOnly = true;
    // Set in the constructor, so that Awake and OnEnable already carry the right prefix.
    DrawnRecorder() { id = "view"; }
};
class ModelRecorder : public HookRecorder {
public:
    ModelRecorder() { id = "model"; }
};
}  // namespace

// Where nothing is drawn a view's per-frame hooks are not called; the rest of its life is the
// same, and in a run that draws it is updated like any other component.
TEST(HookDetection, ViewsAreNotUpdatedWhereNothingIsDrawn) {
    for (const bool headless : {true, false}) {
        engine::Engine eng(EngineConfig{1, {}, headless});
        eng.clock().fixedDeltaTime = 1.0f / 60.0f;
        // This is a plain TEST without the fixture's SetUp, and the first round's events must not
        // leak into the second.
        gEvents.clear();
        GameObject& o = eng.scenes().activeScene().CreateObject("o");
        o.AddComponent<DrawnRecorder>();
        o.AddComponent<ModelRecorder>();
        eng.Step(1.0f / 60.0f);
        eng.Step(1.0f / 60.0f);
        Destroy(&o);
        eng.Step(1.0f / 60.0f);
        // Two frames of updates; an object being destroyed gets none in its last frame.
        const std::vector<std::string> frame = {"view.FixedUpdate", "model.FixedUpdate", "view.Update",
                                                "model.Update",     "view.LateUpdate",   "model.LateUpdate"};
        // The order differs by phase. Waking finishes one component before the next, as each is
        // added; Start and the per-frame hooks visit both components before the next hook begins;
        // teardown again goes component by component.
        std::vector<std::string> full = {"view.Awake", "view.OnEnable", "model.Awake", "model.OnEnable",
                                         "view.Start", "model.Start"};
        for (int i = 0; i < 2; ++i) full.insert(full.end(), frame.begin(), frame.end());
        for (const char* e : {"view.OnDisable", "view.OnDestroy", "model.OnDisable", "model.OnDestroy"}) full.push_back(e);
        std::vector<std::string> expected;
        for (const auto& e : full) {
            // The suffix matches Update, FixedUpdate and LateUpdate alike. The headless run thus
            // loses the view's three hooks in both frames, 6 of 22 entries, and keeps view.Start.
            const bool perFrame = e.ends_with("Update");
            if (!(headless && e.starts_with("view.") && perFrame)) expected.push_back(e);
        }
        EXPECT_EQ(gEvents, expected) << (headless ? "headless" : "drawn");
    }
}

// Start runs for components that become live later (enabled, activated) and only once.
TEST(HookDetection, LateComersGetStartOnce) {
    testing_support::TestEngine t;
    GameObject& o = t.Create("o");
    auto& disabled = o.AddComponent<OnlyStart>();
    disabled.SetEnabled(false);
    GameObject& hidden = t.Create("hidden");
    hidden.SetActive(false);
    hidden.AddComponent<OnlyStart>();
    gCalls = 0;
    t.engine().Step(1.0f / 60.0f);
    EXPECT_EQ(gCalls, 0);
    disabled.SetEnabled(true);
    t.engine().Step(1.0f / 60.0f);
    EXPECT_EQ(gCalls, 1);
    hidden.SetActive(true);
    t.engine().Step(1.0f / 60.0f);
    t.engine().Step(1.0f / 60.0f);
    // One Start from each of the two objects; the second step adds nothing.
    EXPECT_EQ(gCalls, 2);
    // Switched on and off between frames, as the shot preview's ball is, and then left on.
    GameObject& blinking = t.Create("blinking");
    blinking.SetActive(false);
    blinking.AddComponent<OnlyStart>();
    // The object is off again whenever a step runs, so none of these three activations may lead to
    // a Start. With the one that lasts, four activations yield one Start, and gCalls goes from 2
    // to 3.
    for (int i = 0; i < 3; ++i) {
        blinking.SetActive(true);
        blinking.SetActive(false);
        t.engine().Step(1.0f / 60.0f);
    }
    EXPECT_EQ(gCalls, 2);
    blinking.SetActive(true);
    t.engine().Step(1.0f / 60.0f);
    t.engine().Step(1.0f / 60.0f);
    EXPECT_EQ(gCalls, 3);
}

namespace {
/// From its Start, gives each of two other objects a recorder.
class AddsOnStart : public Component {
public:
    // Both pointers must be set before the first frame, since Start uses them unchecked. The names
    // give each object's place relative to the adder in scene order.
    GameObject* before = nullptr;
    GameObject* after = nullptr;
    void Start() override {
        gEvents.push_back("adder.Start");
        before->AddComponent<HookRecorder>().id = "before";
        after->AddComponent<HookRecorder>().id = "after";
    }
};
}  // namespace

// Start runs in scene order in one pass: a component that a Start adds further on in that order
// starts in the same frame, one added to an object already passed starts in the next.
TEST_F(LifecycleTest, ComponentsAddedByAStartStartInSceneOrder) {
    // Creation order is the scene order here, with the adder in the middle.
    GameObject& first = t.Create("first");
    GameObject& adder = t.Create("adder");
    GameObject& last = t.Create("last");
    auto& a = adder.AddComponent<AddsOnStart>();
    a.before = &first;
    a.after = &last;
    gEvents.clear();
    t.engine().Step(1.0f / 60.0f);
    // Keeps the Start events only, because the new recorders also log their waking and updates in
    // the same frame.
    const auto startsIn = [](const std::vector<std::string>& events) {
        std::vector<std::string> starts;
        for (const auto& e : events) {
            if (e.ends_with(".Start")) starts.push_back(e);
        }
        return starts;
    };
    EXPECT_EQ(startsIn(gEvents), (std::vector<std::string>{"adder.Start", "after.Start"}));
    gEvents.clear();
    t.engine().Step(1.0f / 60.0f);
    EXPECT_EQ(startsIn(gEvents), (std::vector<std::string>{"before.Start"}));
}

namespace {
/// Destroys another object from its own OnDestroy, as an owner takes a helper object along.
class TakesAlong : public Component {
public:
    // Has to be set before the owner is destroyed, as OnDestroy passes it on without a check.
    GameObject* other = nullptr;
    void OnDestroy() override {
        gEvents.push_back("owner.OnDestroy");
        Destroy(other);
    }
};
}  // namespace

TEST_F(LifecycleTest, AnObjectDestroyedFromAHookGetsItsHooksBeforeItIsDeleted) {
    GameObject& owner = t.Create("owner");
    GameObject& helper = t.Create("helper");
    helper.AddComponent<HookRecorder>().id = "helper";
    owner.AddComponent<TakesAlong>().other = &helper;
    t.Frame();
    gEvents.clear();
    Ref<GameObject> helperRef(&helper);
    Destroy(&owner);
    t.Frame();
    // The helper still updates in this frame; its hooks come at the frame's end, after the owner's.
    ASSERT_GE(gEvents.size(), 3u);
    // Only the tail is compared, since the helper's updates come before it. The assertion above
    // keeps end() - 3 inside the vector.
    EXPECT_EQ(std::vector<std::string>(gEvents.end() - 3, gEvents.end()),
              (std::vector<std::string>{"owner.OnDestroy", "helper.OnDisable", "helper.OnDestroy"}));
    EXPECT_FALSE(helperRef) << "both are gone at the end of the frame";
}

TEST_F(LifecycleTest, AnObjectDestroyedFromAHookWhileItsSceneGoesStillGetsItsHooks) {
    t.engine().scenes().Register("Next", [](Scene& s) { s.CreateObject("Empty"); });
    GameObject& owner = t.Create("owner");
    GameObject& helper = t.Create("helper");
    helper.AddComponent<HookRecorder>().id = "helper";
    owner.AddComponent<TakesAlong>().other = &helper;
    // The owner, made first, goes first: the helper becomes pending in the middle of the teardown.
    t.Frame();
    gEvents.clear();
    t.engine().scenes().LoadScene("Next");
    t.Frame();
    // Here the whole list is compared. The helper gets no update, so the old scene goes before the
    // frame's updates run, and its hooks appear once although it became pending during the
    // teardown.
    EXPECT_EQ(gEvents, (std::vector<std::string>{"owner.OnDestroy", "helper.OnDisable", "helper.OnDestroy"}));
}
