/*
 * Runs tweens and sequences on a test engine and checks what they write, when they end and which
 * callbacks they fire. Tweens are started through Tweens, advanced with Seconds or Frame, and read
 * back from the transform or a captured variable. Thirty frames make half a second, so values
 * caught in mid-flight are compared with room for a frame or more.
 */
#include <gtest/gtest.h>

#include "engine/scene/GameObject.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"
#include "support/TestEngine.h"

using namespace engine;

TEST(Ease, EveryCurveStartsAtZeroAndEndsAtOne) {
    for (Ease e : {Ease::Linear, Ease::InSine, Ease::OutSine, Ease::InOutSine, Ease::InQuad, Ease::OutQuad,
                   Ease::InOutQuad, Ease::InExpo, Ease::OutExpo, Ease::InElastic, Ease::OutBack}) {
        // The comparison allows almost no error, so a curve such as 2^(10(t-1)), about 0.001 at 0,
        // has to be pinned at its ends.
        EXPECT_FLOAT_EQ(Evaluate(e, 0), 0.0f);
        EXPECT_FLOAT_EQ(Evaluate(e, 1), 1.0f);
    }
    EXPECT_GT(Evaluate(Ease::OutBack, 0.7f), 1.0f);  // overshoots
    EXPECT_NEAR(Evaluate(Ease::InOutQuad, 0.5f), 0.5f, 1e-6f);
    EXPECT_EQ(EaseFromName("OutBack"), Ease::OutBack);
    EXPECT_THROW(EaseFromName("Bouncy"), std::invalid_argument);
}

TEST(Tween, MovesToTargetAndCompletesOnce) {
    testing_support::TestEngine t;
    GameObject& o = t.Create("o");
    int completed = 0;
    Tweens::Move(o.transform(), {6, 0, 0}, 1.0f)->SetEase(Ease::Linear).OnComplete([&] { ++completed; });
    t.Seconds(0.5f);
    // At 6 units a second one frame moves 0.1, so the tolerance allows the sample to be one frame
    // off.
    EXPECT_NEAR(o.transform().position().x, 3.0f, 0.11f);
    t.Seconds(0.6f);
    EXPECT_FLOAT_EQ(o.transform().position().x, 6.0f);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(t.engine().tweens().ActiveCount(), 0u);
}

TEST(Tween, DelayLoopsYoyoAndRealTime) {
    testing_support::TestEngine t;
    t.engine().clock().timeScale = 0.0f;  // game time frozen: only the real-time tween moves
    float game = 0, real = 0;
    Tweens::Virtual(0, 1, 1.0f, [&](float v) { game = v; });
    Tweens::Virtual(0, 1, 1.0f, [&](float v) { real = v; })->SetUpdate(true).SetEase(Ease::Linear);
    t.Frame(30);
    EXPECT_EQ(game, 0.0f);
    EXPECT_NEAR(real, 0.5f, 0.02f);

    t.engine().clock().timeScale = 1.0f;
    float v = -1;
    auto yoyo = Tweens::Virtual(0, 10, 1.0f, [&](float x) { v = x; });
    // The delay ends at 0.5 s, the way up at 1.5 s and the way back at 2.5 s. The checks below
    // fall at 0.4, 1.5, 2.0 and 2.6 s, and a yoyo with two loops finishes on its start value.
    yoyo->SetEase(Ease::Linear).SetLoops(2, LoopType::Yoyo).SetDelay(0.5f);
    t.Seconds(0.4f);
    EXPECT_EQ(v, -1.0f);  // still in its delay
    t.Seconds(1.1f);  // 1.5 s in: the first play has just ended
    EXPECT_NEAR(v, 10.0f, 0.5f);
    t.Seconds(0.5f);
    EXPECT_NEAR(v, 5.0f, 0.5f);
    t.Seconds(0.6f);
    EXPECT_FLOAT_EQ(v, 0.0f);
    EXPECT_FALSE(yoyo->IsActive());
}

TEST(Tween, KillWithAndWithoutCompleting) {
    testing_support::TestEngine t;
    GameObject& o = t.Create("o");
    int done = 0;
    auto a = Tweens::Scale(o.transform(), 3.0f, 1.0f);
    a->OnComplete([&] { ++done; });
    t.Frame(5);
    // Kill(true) jumps to the end value and fires OnComplete, while the plain Kill() below leaves
    // the scale where it stands and fires nothing.
    a->Kill(true);
    EXPECT_FLOAT_EQ(o.transform().localScale().x, 3.0f);
    EXPECT_EQ(done, 1);
    auto b = Tweens::Scale(o.transform(), 9.0f, 1.0f);
    b->OnComplete([&] { ++done; });
    t.Frame(5);
    b->Kill();
    const float s = o.transform().localScale().x;
    t.Frame(60);
    EXPECT_EQ(o.transform().localScale().x, s);
    EXPECT_EQ(done, 1);
    // Killing by target.
    Tweens::Move(o.transform(), {1, 1, 1}, 1.0f);
    // The tween was made on the transform but is found by its game object. The count is 1 because
    // both scale tweens have already ended.
    EXPECT_EQ(Tweens::Kill(&o), 1);
}

TEST(Tween, EndsQuietlyWhenTargetIsDestroyed) {
    testing_support::TestEngine t;
    GameObject& o = t.Create("o");
    int done = 0;
    Tweens::Move(o.transform(), {1, 0, 0}, 1.0f)->OnComplete([&] { ++done; });
    t.Frame(2);
    Destroy(&o);
    // Two seconds is twice the tween's length, so a completion that still came would be counted.
    t.Frame(120);
    EXPECT_EQ(done, 0);
    EXPECT_EQ(t.engine().tweens().ActiveCount(), 0u);
}

TEST(Sequence, AppendJoinIntervalAndCallbacksInTimelineOrder) {
    testing_support::TestEngine t;
    GameObject& o = t.Create("o");
    std::vector<std::string> events;
    auto seq = Tweens::NewSequence();
    seq->Append(Tweens::MoveY(o.transform(), 2.0f, 0.5f))
        .Join(Tweens::Scale(o.transform(), 2.0f, 0.5f))
        .AppendCallback([&] { events.push_back("mid@" + std::to_string(o.transform().position().y)); })
        .AppendInterval(0.5f)
        .AppendCallback([&] { events.push_back("end"); });
    seq->OnComplete([&] { events.push_back("complete"); });
    // The joined scale shares the first half second with the move, so only the move and the
    // interval add up: 0.5 + 0.5.
    EXPECT_FLOAT_EQ(seq->Duration(), 1.0f);
    t.Seconds(0.25f);
    EXPECT_GT(o.transform().position().y, 0.5f);
    EXPECT_GT(o.transform().localScale().x, 1.2f);  // joined: runs at the same time
    // Now 0.65 s in, past the callback at 0.5 s and before the one at 1.0 s.
    t.Seconds(0.4f);
    ASSERT_EQ(events.size(), 1u);
    // The exact 2 shows that the move writes its final value before the callback after it runs.
    EXPECT_EQ(events[0], "mid@2.000000");
    t.Seconds(0.5f);
    EXPECT_EQ(events, (std::vector<std::string>{"mid@2.000000", "end", "complete"}));
}
