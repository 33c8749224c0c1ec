// Pulse and ButtonUI step their animations once per frame; these tests count the frames.
#include <gtest/gtest.h>

#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "kit/ButtonUI.h"
#include "kit/Pulse.h"
#include "support/TestEngine.h"

using namespace swingshot;

namespace {

// Counts frames through two widgets whose animations advance one step a frame: a pulse that scales
// and fades its object, and a button that squashes when pressed and sweeps a glare over its face.
// Each fixture gives its widget straight-line curves, so the step reached can be read back from
// localScale, and a start call shows step 0 at once, before a frame runs. PulseTest configures a
// live object, while ButtonTest keeps its object inactive until the parts are wired up and the
// scale is set.
struct PulseTest : ::testing::Test {
    testing_support::TestEngine t;
    engine::GameObject& o = t.Create("Pulsing");
    engine::CanvasGroup& group = o.AddComponent<engine::CanvasGroup>();
    Pulse& pulse = o.AddComponent<Pulse>();
    void SetUp() override {
        // Scale = 1 + t, easy to read back: step i of 10 frames shows 1 + i / 10.
        pulse.pulseCurve = engine::AnimationCurve::Linear(0, 1, 1, 2);
        pulse.frames = 10;
    }
    float scale() const { return o.transform().localScale().x; }
};

}  // namespace

TEST_F(PulseTest, SinglePulseAndFadeFadesOnlyTheSecondHalf) {
    pulse.SinglePulseAndFade();
    // Alpha stays 1 up to step 5 of 10 and then falls as (10 - i) / 5: step 6 gives 0.8, step 8
    // gives 0.4 and step 10 gives 0.
    const float alphas[] = {1, 1, 1, 1, 1, 1, 0.8f, 0.6f, 0.4f, 0.2f, 0};
    for (int i = 0; i <= 10; ++i) {
        EXPECT_NEAR(scale(), 1 + i / 10.0f, 1e-5f) << "step " << i;
        EXPECT_NEAR(group.alpha, alphas[i], 1e-5f) << "step " << i;
        t.Frame();
    }
    t.Frame(3);
    EXPECT_NEAR(scale(), 2.0f, 1e-5f) << "one pulse only";
    EXPECT_TRUE(o.activeSelf());
}

TEST_F(PulseTest, SinglePulseRestartsAndMayDeactivate) {
    pulse.disableAfterSinglePulse = true;
    pulse.SinglePulse();
    t.Frame(4);
    EXPECT_NEAR(scale(), 1.4f, 1e-5f);
    pulse.SinglePulse();
    EXPECT_NEAR(scale(), 1.0f, 1e-5f) << "a second call starts over";
    // Nine frames after the restart the object must still be active: a first pulse left running
    // would have reached its step 10 after six of them and switched it off.
    t.Frame(9);
    EXPECT_TRUE(o.activeSelf());
    t.Frame();
    EXPECT_NEAR(scale(), 2.0f, 1e-5f);
    EXPECT_FALSE(o.activeSelf()) << "deactivated after its last step";
    EXPECT_EQ(group.alpha, 1.0f) << "a plain pulse leaves the alpha alone";
}

TEST_F(PulseTest, EndlessPulseLoopsUntilStoppedWhereItStands) {
    pulse.StartPulsing();
    // Eleven states, steps 0 to 10, make one round: ten frames reach step 10 and the eleventh
    // returns to step 0.
    t.Frame(11);
    EXPECT_NEAR(scale(), 1.0f, 1e-5f) << "after 0..10 it starts over";
    t.Frame(3);
    pulse.StopPulsing();
    t.Frame(5);
    EXPECT_NEAR(scale(), 1.3f, 1e-5f);
}

TEST_F(PulseTest, EnablingStartsWhatTheSceneAsks) {
    o.SetActive(false);
    pulse.singlePulseOnEnable = true;
    pulse.disableAfterSinglePulse = true;
    o.SetActive(true);
    t.Frame(10);
    EXPECT_FALSE(o.activeSelf());
    pulse.frames = 0;
    EXPECT_THROW(pulse.StartPulsing(), std::logic_error);
}

namespace {

struct ButtonTest : ::testing::Test {
    testing_support::TestEngine t;
    engine::GameObject& o = t.Create("Button");
    engine::Button* button = nullptr;
    ButtonUI* ui = nullptr;
    engine::Image* face = nullptr;
    engine::Image* glare = nullptr;
    engine::TextLabel* caption = nullptr;

    void SetUp() override {
        o.SetActive(false);
        o.AddComponent<engine::RectTransform>().sizeDelta = engine::Vec2(200, 80);
        face = &o.AddComponent<engine::Image>();
        button = &o.AddComponent<engine::Button>();
        engine::GameObject& g = t.scene().CreateObject("Glare", o.transform());
        g.AddComponent<engine::RectTransform>().sizeDelta = engine::Vec2(20, 80);
        glare = &g.AddComponent<engine::Image>();
        engine::GameObject& c = t.scene().CreateObject("Caption", o.transform());
        c.AddComponent<engine::RectTransform>();
        caption = &c.AddComponent<engine::TextLabel>();
        ui = &o.AddComponent<ButtonUI>();
        ui->buttonFront = face;
        ui->buttonText = caption;
        ui->glare = glare;
        ui->glareEnabled = true;
        // Press: 1 down to 0.8; release: 0.8 back up to 1.
        ui->pressCurve = engine::AnimationCurve::Linear(0, 1, 1, 0.8f);
        ui->releaseCurve = engine::AnimationCurve::Linear(0, 0.8f, 1, 1);
        // A base scale other than 1, set before activation, shows that the curves multiply the
        // object's own scale: a factor of 0.9 reads back as 1.8.
        o.transform().SetLocalScale(engine::Vec3(2));
        o.SetActive(true);
    }
    float scale() const { return o.transform().localScale().x; }
    float glareX() const { return glare->GetComponent<engine::RectTransform>()->anchoredPosition.x; }
};

}  // namespace

TEST_F(ButtonTest, GlareSweepsAcrossTheButtonThenRests) {
    EXPECT_FLOAT_EQ(ui->size.x, 200);
    EXPECT_FLOAT_EQ(glareX(), -200) << "placed from the new size in the first frame";
    EXPECT_EQ(glare->color.a, 0.0f) << "off the face, so not drawn";
    // The sweep covers 400 units in 40 steps, 10 a frame: -200 + 20 * 10 = 0 here, and 200 after
    // twenty more.
    t.Frame(20);
    EXPECT_FLOAT_EQ(glareX(), 0) << "step 20 of 40 is the middle";
    EXPECT_EQ(glare->color.a, 1.0f);
    t.Frame(20);
    EXPECT_FLOAT_EQ(glareX(), 200);
    t.Seconds(1.0f);
    EXPECT_FLOAT_EQ(glareX(), 200) << "waits 2 s before the next sweep";
}

TEST_F(ButtonTest, APressTwiceRestartsFromTheFirstStep) {
    ui->Pressed();
    EXPECT_NEAR(scale(), 2.0f, 1e-5f);
    t.Frame(4);
    // Four frames give 0.9, half the way from 1 to 0.8, so a whole press takes the eight frames
    // waited for after the restart.
    EXPECT_NEAR(scale(), 2 * 0.9f, 1e-5f);
    button->onPress.Invoke();
    EXPECT_NEAR(scale(), 2.0f, 1e-5f) << "the button's own press event restarts it";
    t.Frame(8);
    EXPECT_NEAR(scale(), 2 * 0.8f, 1e-5f);
    ui->Released();
    t.Frame(10);
    EXPECT_NEAR(scale(), 2.0f, 1e-5f);
}

TEST_F(ButtonTest, DisabledAndDimmedThenEnabledAgain) {
    t.Frame(10);
    ui->Disable(true);
    EXPECT_FALSE(button->interactable);
    EXPECT_FLOAT_EQ(face->color.a, 0.7f);
    EXPECT_FLOAT_EQ(caption->alpha(), 0.7f);
    EXPECT_FALSE(ui->glareShowing);
    EXPECT_FLOAT_EQ(glareX(), -200);
    t.Frame(10);
    EXPECT_FLOAT_EQ(glareX(), -200) << "no sweep while disabled";
    // Called directly, past the button, so ButtonUI itself has to refuse it; a press that played
    // would show 1.8 after the four frames below.
    ui->Pressed();
    EXPECT_NEAR(scale(), 2.0f, 1e-5f);
    t.Frame(4);
    EXPECT_NEAR(scale(), 2.0f, 1e-5f) << "a disabled button does not squash";

    ui->Disable(false);
    EXPECT_FLOAT_EQ(face->color.a, 1.0f);
    ui->Enable();
    EXPECT_TRUE(button->interactable);
    EXPECT_FLOAT_EQ(caption->alpha(), 1.0f);
    EXPECT_TRUE(ui->glareShowing);
    // Twenty frames reach the middle only if the sweep begins again at step 0; going on from step
    // 10, where Disable(true) cut it off, would give 100.
    t.Frame(20);
    EXPECT_FLOAT_EQ(glareX(), 0);
}
