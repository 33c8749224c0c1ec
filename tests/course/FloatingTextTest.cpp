/*
 * Follows a floating text through its life by stepping the engine frame by frame and comparing its
 * position, scale and existence with the engine clock. Effects builds a manager with the templates
 * installed, and its Text helper spawns a label that rises 3 units over 1.5 seconds. The other
 * tests cover drawing order and a refused duration.
 */
#include <gtest/gtest.h>

#include "course/EffectTemplates.h"
#include "course/EffectsManager.h"
#include "course/FloatingText.h"
#include "engine/core/Ref.h"
#include "engine/render/TextMesh.h"
#include "engine/scene/GameObject.h"
#include "support/TestEngine.h"

using namespace swingshot;

namespace {

struct Effects {
    testing_support::TestEngine t;
    EffectsManager* fx = nullptr;
    Effects() {
        fx = &t.Create("Effects").AddComponent<EffectsManager>();
        InstallEffectTemplates(*fx);
    }
    engine::GameObject& Text(const char* label) {
        return fx->SpawnFloatingText(engine::Vec3(0), engine::Vec3(0.5f), label, engine::Color::White(), engine::Color::Black(),
                                     engine::Vec3(0, 3, 0), 1.5f, false);
    }
};

TEST(FloatingText, WaitsAFifthGlidesToItsTargetAndGoesInTheFirstFrameAfterItsDuration) {
    Effects e;
    engine::GameObject& text = e.Text("+20");
    // The plain reference would dangle once the text is destroyed, so this Ref is what tells
    // whether it still exists.
    const engine::Ref<engine::GameObject> alive(&text);
    const double start = e.t.engine().clock().time;
    auto elapsed = [&] { return e.t.engine().clock().time - start; };
    float peak = 0;
    // The wait is a fifth of 1.5 s, or 0.3 s. The last frame begun before 0.28 ends before 0.297,
    // so the text must still be at its start height.
    while (elapsed() < 0.28) {
        e.t.Frame();
        EXPECT_EQ(text.transform().position().y, 0.0f) << elapsed();
        peak = std::max(peak, text.transform().localScale().x);
    }
    // The pop-in overshoots the text's own scale of 0.5 before settling.
    EXPECT_GT(peak, 0.55f);
    while (elapsed() < 0.36) e.t.Frame();
    EXPECT_GT(text.transform().position().y, 0.0f);
    const double frame = 1.0 / 60.0;
    while (elapsed() + frame < 1.49) e.t.Frame();
    // This has to be a fatal check, because the next line reads the text's transform.
    ASSERT_TRUE(alive.Get()) << "gone after " << elapsed() << " s";
    EXPECT_NEAR(text.transform().position().y, 3.0f, 0.15f);
    // Gone in the frame that passes 1.5 s (on the float clock, the 90th or the 91st).
    e.t.Frame(2);
    // The loop leaves off between about 1.473 and 1.49 s, so two more frames land between 1.507
    // and 1.523, past the duration on either count.
    EXPECT_FALSE(alive.Get()) << "still there " << elapsed() << " s after the spawn";
}

TEST(FloatingText, ANewerTextDrawsOverTheOlderOne) {
    Effects e;
    engine::GameObject& first = e.Text("+10");
    engine::GameObject& second = e.Text("X2");
    // Comparing the two orders with each other keeps the check independent of the number the
    // manager starts from.
    EXPECT_EQ(second.GetComponent<engine::TextMesh>()->sortingOrder, first.GetComponent<engine::TextMesh>()->sortingOrder + 1);
    EXPECT_EQ(second.GetComponent<engine::TextMesh>()->text, "X2");
}

TEST(FloatingText, AZeroDurationIsRefused) {
    Effects e;
    EXPECT_THROW(e.fx->SpawnFloatingText(engine::Vec3(0), engine::Vec3(1), "+0", engine::Color::White(),
                                         engine::Color::Black(), engine::Vec3(0), 0.0f, true),
                 std::invalid_argument);
}

}  // namespace
