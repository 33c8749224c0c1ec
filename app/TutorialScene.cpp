/*
 * Builds the tutorial scene in code: the services and course first, then a canvas with the
 * heading, swipe hints, captions and panels. Each builder creates its widgets under the canvas and
 * stores pointers to them in TutorialManager or TutorialUI, which show and hide them during play.
 * Both components throw in Start if a required pointer is missing, so a part removed here must
 * also leave those checks.
 */
#include "app/TutorialScene.h"

#include "app/GameServices.h"
#include "app/TutorialManager.h"
#include "app/TutorialUI.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/TextLabel.h"
#include "kit/Assets.h"
#include "kit/Pulse.h"
#include "kit/ui/Layout.h"
#include "kit/ui/Widgets.h"
#include "match/ControlsHelper.h"
#include "match/ControlsHelper2.h"
#include "match/GameScene.h"

namespace swingshot {

namespace {
using engine::Color;
using engine::GameObject;
using engine::Transform;
using engine::Vec2;
using ui::Place;
using namespace ui::Palette;

// Draws the fingertip as a pale disc with a blue core inset by 22. The outer object is returned,
// so a helper that moves it takes the core along.
GameObject& Fingertip(Transform& parent) {
    GameObject& hand = ui::Rect(parent, "Hand", Place::At(Vec2(0.5f, 1), Vec2(0, -60), Vec2(92, 92)));
    ui::Panel(hand, Color(1, 1, 1, 0.9f), 46);
    ui::Panel(ui::Fill(hand.transform(), "Core", 22), kSky, 24);
    return hand;
}

void Caption(Transform& parent, const char* text, float size, Color color) {
    ui::Text(ui::Rect(parent, "Caption", Place::Span(Vec2(0, 0), Vec2(1, 0), Vec2(0, 20), Vec2(0, 50), Vec2(0.5f, 0))),
             text, size, color);
}

void BuildHeading(Transform& top) {
    GameObject& banner = ui::Rect(top, "Heading", Place::At(Vec2(0.5f, 1), Vec2(0, -20), Vec2(440, 110), Vec2(0.5f, 1)));
    ui::Panel(banner, kNavyGlass, 28);
    ui::Text(ui::Rect(banner.transform(), "Title", Place::At(Vec2(0.5f, 1), Vec2(0, -8), Vec2(420, 54), Vec2(0.5f, 1))),
             "TUTORIAL", 44, kSun);
    ui::Text(ui::Rect(banner.transform(), "Goal", Place::At(Vec2(0.5f, 0), Vec2(0, 10), Vec2(420, 36), Vec2(0.5f, 0))),
             "Score 10 points or more", 24, kWhite);
}

/// The two swipe hints: hold and pull down, then flick up.
void BuildHints(Transform& top, TutorialManager& tutorial) {
    // Both hints use the same position and size, so they would cover each other if shown together.
    // The manager hides one when it shows the other in Aim and BackToStart.
    GameObject& hold = ui::Rect(top, "ControlsHelper", Place::At(Vec2(0.5f, 0), Vec2(0, 250), Vec2(360, 200)));
    GameObject& holdHand = Fingertip(hold.transform());
    Caption(hold.transform(), "HOLD, PULL DOWN, FLICK UP", 24, kWhite);
    ControlsHelper& helper = hold.AddComponent<ControlsHelper>();
    helper.hand = &holdHand;
    tutorial.controlsHelper = &helper;

    GameObject& flick = ui::Rect(top, "ControlsHelper2", Place::At(Vec2(0.5f, 0), Vec2(0, 250), Vec2(360, 200)));
    GameObject& flickHand = Fingertip(flick.transform());
    Caption(flick.transform(), "NOW FLICK UP!", 30, kSun);
    ControlsHelper2& helper2 = flick.AddComponent<ControlsHelper2>();
    helper2.hand = &flickHand;
    tutorial.controlsHelper2 = &helper2;
}

Pulse& PulsedCaption(Transform& top, const char* name, const char* text, Color color) {
    GameObject& o = ui::Rect(top, name, Place::At(Vec2(0.5f), Vec2(0, 160), Vec2(480, 80)));
    ui::Text(o, text, 44, color);
    // The manager sets this group's alpha back to 1 before each pulse, because the previous pulse
    // faded the caption out.
    o.AddComponent<engine::CanvasGroup>();
    Pulse& pulse = o.AddComponent<Pulse>();
    pulse.frames = 90;
    // The curve starts at 1, peaks at 1.3 at 0.3 and is back at 1 by the end.
    pulse.pulseCurve = engine::AnimationCurve{{0.0f, 1.0f}, {0.3f, 1.3f}, {1.0f, 1.0f}};
    o.SetActive(false);
    return pulse;
}

// Returns the object it was given, so a panel can be created, hidden and stored in one expression.
GameObject& Hidden(GameObject& o) {
    o.SetActive(false);
    return o;
}

TutorialUI& BuildPanels(Transform& top) {
    // The local variable shares its name with the namespace, but lookup before :: ignores
    // variables, so ui::Rect still means the namespace while ui.meterHelper means the component.
    TutorialUI& ui = top.gameObject().AddComponent<TutorialUI>();
    ui.takeShotButton = &ui::ChunkyButton(top, "TakeShotButton", Vec2(0.5f, 0), Vec2(0, 150), Vec2(240, 84), "SHOOT",
                                          ui::kRedButton);
    ui.takeShotHelper = &Hidden(ui::Rect(top, "TakeShotHelper", Place::At(Vec2(0.5f, 0), Vec2(0, 220), Vec2(360, 40))));
    ui::Text(*ui.takeShotHelper, "TAP TO SHOOT", 24, kWhite);
    ui.meterHelper = &Hidden(ui::Rect(top, "MeterHelper", Place::At(Vec2(0.5f, 0), Vec2(0, 300), Vec2(420, 40))));
    ui::Text(*ui.meterHelper, "TAP WHEN THE ARROW IS IN THE MIDDLE", 22, kWhite);
    ui.windContainer = &ui::Rect(top, "Wind", Place::At(Vec2(0, 1), Vec2(20, -150), Vec2(96, 56), Vec2(0, 1)));
    ui::Panel(*ui.windContainer, kNavyGlass, 20);
    ui::Text(*ui.windContainer, "0mph", 22, kWhite);

    GameObject& face = ui::Card(top, "EndOfShot", Place::At(Vec2(0.5f), Vec2(0, 60), Vec2(420, 300)), "WELL DONE!", ui::kGoldButton);
    ui::Text(ui::Rect(face.transform(), "Message", Place::At(Vec2(0.5f), Vec2(0, -30), Vec2(380, 120))),
             "You are ready for a match.", 26, kWhite);
    // The face is only the inner part of the card. Its parent is the object to show and hide;
    // switching the face alone would leave the parent on screen.
    ui.endOfShotContainer = &Hidden(face.transform().parent()->gameObject());
    // Continue, the take-shot button and the wind panel are left active here; TutorialUI::Start
    // hides them.
    ui.continueButton = &ui::ChunkyButton(top, "ContinueButton", Vec2(0.5f, 0), Vec2(0, 170), Vec2(300, 104), "CONTINUE",
                                          ui::kGreenButton);
    // The handler refers to the component itself, not to the local name, so it stays valid after
    // this function returns for as long as the component lives.
    ui.continueButton->onClick.Subscribe([&ui] { ui.Continue(); });
    return ui;
}

}  // namespace

void BuildTutorialScene(engine::Scene& scene) {
    EnsureGameServices(scene, AssetsDir());
    TutorialCourse course = BuildTutorialCourse(scene);

    Transform& top = ui::Canvas(scene, "Tutorial").transform();
    // Every pointer that TutorialManager::Start checks is filled in between here and the end of
    // the function.
    TutorialManager& tutorial = scene.CreateObject("TutorialManager").AddComponent<TutorialManager>();
    tutorial.mainPlayer = &course.golfer;
    tutorial.roundManager = &course.round;
    tutorial.aimerInput = &course.aimerInput;
    BuildHeading(top);
    BuildHints(top, tutorial);
    tutorial.tryAgain = &PulsedCaption(top, "TryAgain", "TRY AGAIN!", kCoral);
    tutorial.tryYourself = &PulsedCaption(top, "TryYourself", "NOW TRY YOURSELF!", kSun);
    tutorial.tutorialUI = &BuildPanels(top);
}

}  // namespace swingshot
