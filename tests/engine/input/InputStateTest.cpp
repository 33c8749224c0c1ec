/*
 * Feeds raw mouse, touch and keyboard events to InputState and checks what a game frame would
 * read. BeginFrame opens each frame: it ends the one-frame edges, empties the text events and
 * brings out a release held over from a tap. Positions arrive in window units for the mouse and
 * window fractions for touch, both from the top, and are read in pixels from the bottom. While a
 * text field is open, editing keys become queued text events instead of game keys.
 */
#include <gtest/gtest.h>

#include "engine/input/Input.h"

using engine::InputState;
using engine::Vec2;

namespace {

struct Frame {
    bool pressed, held, released;
    Vec2 position;
    // Lets whole gestures be compared as vectors, with positions matched exactly.
    bool operator==(const Frame&) const = default;
};

Frame Snapshot(const InputState& s) {
    return {s.pointerPressed(), s.pointerHeld(), s.pointerReleased(), s.pointerPosition()};
}

// One gesture (down, move, up at window fractions) fed either as mouse or as touch, one event a
// frame, then an idle frame.
std::vector<Frame> Gesture(bool touch, int windowW, int windowH, int pixelW, int pixelH) {
    InputState s;
    s.SetWindowSize(windowW, windowH, pixelW, pixelH);
    const Vec2 points[3] = {{0.25f, 0.75f}, {0.5f, 0.5f}, {0.75f, 0.25f}};
    std::vector<Frame> frames;
    // The fourth step sends no event, which shows that the release lasts one frame and the
    // position stays.
    for (int step = 0; step < 4; ++step) {
        s.BeginFrame();
        if (step < 3) {
            const Vec2 p = points[step];
            if (touch) {
                if (step == 0) s.TouchDown(7, p.x, p.y);
                else if (step == 1) s.TouchMove(7, p.x, p.y);
                else s.TouchUp(7, p.x, p.y);
            } else {
                // The mouse reports window units, so the fraction is scaled by the window size and
                // not by the pixel size.
                const float x = p.x * windowW, y = p.y * windowH;
                if (step == 0) s.MouseButton(true, x, y);
                else if (step == 1) s.MouseMove(x, y);
                else s.MouseButton(false, x, y);
            }
        }
        frames.push_back(Snapshot(s));
    }
    return frames;
}

}  // namespace

TEST(InputState, MouseAndTouchGiveTheSamePointerFramesWithYFromTheBottom) {
    struct Case {
        const char* name;
        int windowW, windowH, pixelW, pixelH;
    };
    const Case cases[] = {{"plain", 540, 960, 540, 960}, {"hidpi", 270, 480, 540, 960}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto mouse = Gesture(false, c.windowW, c.windowH, c.pixelW, c.pixelH);
        const auto touch = Gesture(true, c.windowW, c.windowH, c.pixelW, c.pixelH);
        EXPECT_EQ(mouse, touch);
        // The first point is (0.25, 0.75) from the top: x = 0.25 * 540 = 135 and y = 960 - 0.75 *
        // 960 = 240. On the hidpi window the mouse reports x = 67.5, which doubles to the same
        // 135, so both cases share one expectation.
        const std::vector<Frame> expected = {{true, true, false, {135, 240}},
                                             {false, true, false, {270, 480}},
                                             {false, false, true, {405, 720}},
                                             {false, false, false, {405, 720}}};
        EXPECT_EQ(mouse, expected);
    }
}

TEST(InputState, TapWithinOneFrameIsPressedThenReleasedNextFrame) {
    InputState s;
    s.BeginFrame();
    s.TouchDown(1, 0.5f, 0.5f);
    s.TouchUp(1, 0.5f, 0.5f);
    // Down and up came in the same frame. The press is shown now and the release is put off, so a
    // reader polling once a frame sees both.
    EXPECT_TRUE(s.pointerPressed());
    EXPECT_TRUE(s.pointerHeld());
    EXPECT_FALSE(s.pointerReleased());
    s.BeginFrame();
    EXPECT_FALSE(s.pointerPressed());
    EXPECT_FALSE(s.pointerHeld());
    EXPECT_TRUE(s.pointerReleased());
    s.BeginFrame();
    EXPECT_FALSE(s.pointerReleased());
}

TEST(InputState, OnlyTheFirstFingerOrDeviceDrivesThePointer) {
    InputState s;
    s.SetWindowSize(100, 100, 100, 100);
    s.BeginFrame();
    s.TouchDown(1, 0.1f, 0.1f);
    s.TouchDown(2, 0.9f, 0.9f);
    s.MouseButton(true, 50, 50);
    // The first finger at 0.1 of 100 pixels gives x = 10 and, counted from the bottom, y = 90. The
    // second finger and the mouse change nothing.
    EXPECT_EQ(s.pointerPosition(), Vec2(10, 90));
    s.BeginFrame();
    s.TouchMove(2, 0.8f, 0.8f);
    s.MouseMove(60, 60);
    // Releases from a finger or device that does not own the pointer must not end the first
    // finger's hold.
    s.TouchUp(2, 0.8f, 0.8f);
    s.MouseButton(false, 60, 60);
    EXPECT_TRUE(s.pointerHeld());
    EXPECT_FALSE(s.pointerReleased());
    EXPECT_EQ(s.pointerPosition(), Vec2(10, 90));
    s.BeginFrame();
    s.TouchUp(1, 0.2f, 0.2f);
    // The release also carries a position: the pointer moves to (20, 80) in the frame it is let
    // go.
    EXPECT_TRUE(s.pointerReleased());
    EXPECT_EQ(s.pointerPosition(), Vec2(20, 80));
}

TEST(InputState, CancelReleasesAHeldPointer) {
    InputState s;
    s.BeginFrame();
    s.MouseButton(true, 10, 10);
    s.BeginFrame();
    s.CancelPointer();
    EXPECT_TRUE(s.pointerReleased());
    EXPECT_FALSE(s.pointerHeld());
    s.BeginFrame();
    // No button-up came after the cancel, yet the next button-down must count as a new press.
    s.MouseButton(true, 10, 10);
    EXPECT_TRUE(s.pointerPressed());
}

TEST(InputState, KeyPressIsAnEdgeHoldIsALevel) {
    InputState s;
    s.BeginFrame();
    s.KeyDown(engine::Key::Escape);
    EXPECT_TRUE(s.keyPressed(engine::Key::Escape));
    s.BeginFrame();
    // A second KeyDown without a KeyUp keeps the hold but does not make a new edge.
    s.KeyDown(engine::Key::Escape);  // key repeat
    EXPECT_FALSE(s.keyPressed(engine::Key::Escape));
    EXPECT_TRUE(s.keyHeld(engine::Key::Escape));
    s.KeyUp(engine::Key::Escape);
    EXPECT_FALSE(s.keyHeld(engine::Key::Escape));
}

TEST(InputState, RejectsEmptyWindowSizes) {
    InputState s;
    EXPECT_THROW(s.SetWindowSize(0, 960, 540, 960), std::invalid_argument);
    // The pixel size is checked as well as the window size, and negative values are refused like
    // zero.
    EXPECT_THROW(s.SetWindowSize(540, 960, 540, -1), std::invalid_argument);
}

TEST(InputState, WhileAFieldHasTheKeyboardItsEventsQueueInOrderAndKeysStayOffTheGame) {
    using engine::Key;
    using Kind = engine::TextInputEvent::Kind;
    InputState s;
    s.BeginFrame();
    s.TextEntered("lost", 0.1);
    s.KeyDown(Key::Backspace, false, 0.2);
    EXPECT_TRUE(s.textEvents().empty()) << "no field, no text events";
    EXPECT_TRUE(s.keyPressed(Key::Backspace));
    // Let go before the field opens, so the later Backspace events start from a released key.
    s.KeyUp(Key::Backspace);

    // From here until StopTextInput, typed text and editing keys go to the queue.
    s.StartTextInput(Vec2(10, 20), Vec2(300, 60));
    s.BeginFrame();
    s.TextEntered("A", 1.0);
    s.TextComposition("an", 2, 1.1);
    s.TextEntered("安娜", 1.2);
    s.KeyDown(Key::Backspace, false, 1.3);
    s.KeyDown(Key::Backspace, true, 1.4);  // held: the keyboard repeats it
    s.KeyDown(Key::Escape, false, 1.5);
    s.KeyDown(Key::Space, false, 1.6);     // typed as text; not an editing key
    const auto& e = s.textEvents();
    // Seven calls leave six events, because Space is not queued as a key.
    ASSERT_EQ(e.size(), 6u);
    EXPECT_EQ(e[0].kind, Kind::Text);
    EXPECT_EQ(e[0].text, "A");
    EXPECT_EQ(e[1].kind, Kind::Composition);
    EXPECT_EQ(e[1].cursor, 2);
    EXPECT_EQ(e[2].text, "安娜");
    EXPECT_EQ(e[3].key, Key::Backspace);
    EXPECT_EQ(e[4].key, Key::Backspace);
    EXPECT_EQ(e[5].key, Key::Escape);
    // The queue keeps arrival order across text, composition and keys, so the times given above
    // must still rise.
    for (size_t i = 1; i < e.size(); ++i) EXPECT_LT(e[i - 1].time, e[i].time);
    EXPECT_FALSE(s.keyPressed(Key::Escape)) << "the field's Escape must not quit the game";
    EXPECT_FALSE(s.keyPressed(Key::Space));

    s.BeginFrame();
    EXPECT_TRUE(s.textEvents().empty()) << "each frame starts empty";
    // Queued in the current frame, so it is StopTextInput and not BeginFrame that has to clear it.
    s.TextEntered("x", 2.0);
    s.StopTextInput();
    EXPECT_TRUE(s.textEvents().empty()) << "giving the keyboard back drops what is left";
}

TEST(InputState, TheTextAreaIsHandedOverInWindowUnitsFromTheTop) {
    InputState s;
    s.SetWindowSize(270, 480, 540, 960);  // a HiDPI window: two pixels per window unit
    s.StartTextInput(Vec2(100, 800), Vec2(300, 60));
    int x = 0, y = 0, w = 0, h = 0;
    // The area goes in as pixels with y from the bottom and comes out in window units with y from
    // the top. The top edge is what remains above the field, so its height is subtracted along
    // with its y.
    s.TextInputAreaInWindow(x, y, w, h);
    EXPECT_EQ(x, 50);
    EXPECT_EQ(y, 50);  // (960 - 800 - 60) / 2
    EXPECT_EQ(w, 150);
    EXPECT_EQ(h, 30);
}
