/*
 * Plays one press, drag and release through PlatformModule twice, as mouse events and then as
 * touch events, and compares the input state after each step. Every run builds a new engine and
 * window, pushes one event per frame and copies what the global Input state reports. The two
 * recordings must equal each other and a hand-written list.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/input/Input.h"
#include "engine/platform/PlatformModule.h"
#include "support/TestEngine.h"

using namespace engine;

// Pointer events take the windowing system's own path (queued in SDL, read by the module's pump):
// a mouse and a finger doing the same gesture give the same pointer frames.
TEST(PlatformPointer, MouseAndTouchEventsFromTheEventQueueMatch) {
    // The last argument, 0, keeps a driver that is already set in the environment.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    using K = SyntheticPointer::Kind;
    struct Step {
        K kind;
        float x, y;
    };
    const std::vector<Step> mouse = {{K::MouseDown, 0.25f, 0.75f}, {K::MouseMove, 0.5f, 0.5f}, {K::MouseUp, 0.75f, 0.25f}};
    const std::vector<Step> touch = {{K::TouchDown, 0.25f, 0.75f}, {K::TouchMove, 0.5f, 0.5f}, {K::TouchUp, 0.75f, 0.25f}};
    struct Seen {
        bool pressed, held, released;
        Vec2 pos;
        bool operator==(const Seen&) const = default;
    };
    auto run = [](const std::vector<Step>& steps) {
        testing_support::TestEngine t;
        WindowSettings ws;
        ws.width = 200;
        ws.height = 400;
        ws.samples = 0;
        auto& p = t.engine().AddModule(std::make_unique<PlatformModule>(t.engine(), ws));
        t.Frame();
        std::vector<Seen> seen;
        for (const Step& s : steps) {
            // One event per frame gives press, move and release a snapshot each.
            p.PushSynthetic({s.kind, s.x, s.y, 3});
            t.Frame();
            const InputState& in = Input::State();
            seen.push_back({in.pointerPressed(), in.pointerHeld(), in.pointerReleased(), in.pointerPosition()});
        }
        return seen;
    };
    const auto fromMouse = run(mouse);
    const auto fromTouch = run(touch);
    EXPECT_EQ(fromMouse, fromTouch);
    // Steps are fractions from the top left, positions are pixels from the bottom left: 0.25 * 200
    // = 50 and (1 - 0.75) * 400 = 100.
    const std::vector<Seen> expected = {{true, true, false, {50, 100}}, {false, true, false, {100, 200}},
                                        {false, false, true, {150, 300}}};
    EXPECT_EQ(fromTouch, expected);
    // Input state outlives the engines made in `run`, so the 200 x 400 window size is replaced
    // here.
    Input::State().SetWindowSize(540, 960, 540, 960);
}
