/*
 * Checks which button a pointer position finds and which events a press and release then cause.
 * Some tests ask UiTree directly; others send mouse events into the shared input state and step
 * the engine, where UiEventModule passes them on to the buttons. The handlers count into `events`
 * under keys such as "A click", and a key that was never counted reads as 0. Since the input state
 * outlives a test, set-up and tear-down both start a new input frame.
 */
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/loop/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiEventModule.h"
#include "engine/ui/UiTree.h"
#include "support/TestEngine.h"

using namespace engine;

namespace {

/// A canvas with two overlapping buttons A (first sibling) and B (second, so drawn on top), each
/// counting its events. A covers x 100..300, B x 200..400, both y 100..200 (pixels = canvas units).
struct PointerFixture : ::testing::Test {
    testing_support::TestEngine t;
    GameObject* canvas = nullptr;
    Button* a = nullptr;
    Button* b = nullptr;
    std::map<std::string, int> events;

    // Anchor and pivot at the lower left make anchoredPosition the button's lower-left corner.
    // Later calls make later siblings, which lie on top.
    Button& MakeButton(const char* name, float x) {
        GameObject& o = t.scene().CreateObject(name, canvas->transform());
        auto& r = o.AddComponent<RectTransform>();
        r.SetAnchor({0, 0});
        r.pivot = {0, 0};
        r.anchoredPosition = {x, 100};
        r.sizeDelta = {200, 100};
        o.AddComponent<Image>();
        auto& button = o.AddComponent<Button>();
        // The handlers keep their own copy of the name, so they do not depend on the caller's
        // pointer staying valid.
        const std::string n = name;
        button.onPress.Subscribe([this, n] { events[n + " press"]++; });
        button.onRelease.Subscribe([this, n] { events[n + " release"]++; });
        button.onClick.Subscribe([this, n] { events[n + " click"]++; });
        return button;
    }
    void SetUp() override {
        Input::State().SetWindowSize(540, 960, 540, 960);
        Input::State().BeginFrame();
        t.engine().AddModule(std::make_unique<UiEventModule>(t.engine()));
        canvas = &t.Create("Canvas");
        canvas->AddComponent<Canvas>();
        canvas->AddComponent<RectTransform>();
        a = &MakeButton("A", 100);
        b = &MakeButton("B", 200);
    }
    void TearDown() override {
        // Drops a press that is still down, for instance after a failed assertion, so that it does
        // not carry over into the next test.
        Input::State().CancelPointer();
        Input::State().BeginFrame();
    }
    // Mouse events in window coordinates (y down): pixel y 150 is window y 810.
    void Press(float x, float yUp = 150) {
        // The event goes in after BeginFrame and before Step, so that it belongs to the frame the
        // engine is about to handle.
        Input::State().BeginFrame();
        Input::State().MouseButton(true, x, 960 - yUp);
        t.engine().Step(1.0f / 60);
    }
    void Release(float x, float yUp = 150) {
        Input::State().BeginFrame();
        Input::State().MouseButton(false, x, 960 - yUp);
        t.engine().Step(1.0f / 60);
    }
    std::vector<Scene*> Scenes() { return t.engine().scenes().loadedScenes(); }
};

}  // namespace

TEST_F(PointerFixture, TheTopmostElementTakesThePointer) {
    struct Case {
        float x;
        const char* expected;
    };
    // 250 lies in the overlap, where B wins by being the later sibling; 450 is past B's right edge
    // at 400.
    const Case cases[] = {{150, "A"}, {250, "B"}, {350, "B"}, {450, nullptr}};
    for (const Case& c : cases) {
        Button* hit = UiTree::ButtonAt(Scenes(), {c.x, 150});
        SCOPED_TRACE(c.x);
        if (c.expected) {
            ASSERT_NE(hit, nullptr);
            EXPECT_EQ(hit->gameObject().name, c.expected);
        } else {
            EXPECT_EQ(hit, nullptr);
        }
    }
    // Sibling order decides what is on top.
    b->transform().SetAsFirstSibling();
    EXPECT_EQ(UiTree::ButtonAt(Scenes(), {250, 150}), a);
}

TEST_F(PointerFixture, LockedHiddenOrCoveredButtonsTakeNoPress) {
    b->interactable = false;
    EXPECT_EQ(UiTree::ButtonAt(Scenes(), {250, 150}), nullptr) << "a disabled button on top still blocks A";
    EXPECT_EQ(UiTree::ButtonAt(Scenes(), {150, 150}), a);

    b->gameObject().SetActive(false);
    EXPECT_EQ(UiTree::ButtonAt(Scenes(), {250, 150}), a) << "a hidden button lets the pointer through";

    // A group on the canvas rules both buttons. Without `interactable` no button can be pressed,
    // and without `blocksRaycasts` nothing under the group is hit at all.
    auto& group = canvas->AddComponent<CanvasGroup>();
    group.interactable = false;
    EXPECT_EQ(UiTree::ButtonAt(Scenes(), {150, 150}), nullptr);
    group.interactable = true;
    group.blocksRaycasts = false;
    EXPECT_EQ(UiTree::TopmostHit(Scenes(), {150, 150}), nullptr);
    // Restored so that the cover alone decides the checks below.
    group.blocksRaycasts = true;

    // An image drawn over the button stops the press; one that is not a ray target does not.
    GameObject& cover = t.scene().CreateObject("Cover", canvas->transform());
    auto& r = cover.AddComponent<RectTransform>();
    // Fills the whole canvas, and as the newest sibling it lies over both buttons.
    r.Stretch();
    auto& img = cover.AddComponent<Image>();
    EXPECT_EQ(UiTree::ButtonAt(Scenes(), {150, 150}), nullptr);
    img.raycastTarget = false;
    EXPECT_EQ(UiTree::ButtonAt(Scenes(), {150, 150}), a);
}

TEST_F(PointerFixture, PressReleaseAndClickGoToThePressedButton) {
    Press(150);
    EXPECT_TRUE(a->pressed());
    // The pointer has moved 10 pixels but is still on A, so the release also counts as a click.
    Release(160);
    EXPECT_FALSE(a->pressed());
    EXPECT_EQ(events["A press"], 1);
    EXPECT_EQ(events["A release"], 1);
    EXPECT_EQ(events["A click"], 1);

    // Dragged off before letting go: released, not clicked; the button under the finger sees nothing.
    Press(150);
    // 450 is outside both buttons; the release still goes to A, which took the press.
    Release(450);
    EXPECT_EQ(events["A release"], 2);
    EXPECT_EQ(events["A click"], 1);

    Press(150);
    // 350 is on B alone. B gets neither a release nor a click, because the press was not its own.
    Release(350);
    EXPECT_EQ(events["A release"], 3);
    EXPECT_EQ(events["B press"] + events["B release"] + events["B click"], 0);
}

TEST_F(PointerFixture, AButtonDestroyedWhileHeldIsForgotten) {
    // 250 is in the overlap, so B takes the press and A lies exposed there once B is gone.
    Press(250);
    EXPECT_EQ(events["B press"], 1);
    Destroy(&b->gameObject());
    // The frame lets the destruction take effect before the release arrives. From here on `b`
    // points to a dead object and must not be used.
    t.Frame();
    Release(250);
    EXPECT_EQ(events["B release"], 0);
    EXPECT_EQ(events["A click"], 0);
}
