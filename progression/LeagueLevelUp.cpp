/*
 * Drives one popup with two uses: announcing a climb to a new league, and showing the current
 * league on request. Both begin with PlaceTexts, which ends running tweens and puts the names back
 * at their starting places, so either can follow or interrupt the other. Show then animates the
 * names and reveals the earnings and OK button when the slide ends, while ShowInfo shows
 * everything at once. The coins for a win come from the PlayerProfile each time.
 */
#include "progression/LeagueLevelUp.h"

#include <stdexcept>

#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiTweens.h"
#include "kit/ui/Layout.h"
#include "kit/ui/Popup.h"
#include "kit/ui/Widgets.h"
#include "progression/LeagueManager.h"
#include "progression/PlayerProfile.h"

namespace swingshot {

namespace {
using engine::Vec2;
using ui::Place;
using namespace ui::Palette;

// Where the league names rest, and where the new one waits above the window before sliding in.
constexpr float kRestY = 20;
// Both names move downwards. The window is 140 high and a name 90, so at rest a name covers 20 to
// 110 and is fully visible; at -350 it lies wholly below the window and at 350 wholly above.
constexpr float kOldLeagueGoneY = -350;
constexpr float kNewLeagueStartY = 350;

// The label's object must have a RectTransform, since the result is dereferenced unchecked; Build
// makes each label on a ui::Rect.
engine::RectTransform& RectOf(engine::TextLabel& label) {
    return *label.gameObject().GetComponent<engine::RectTransform>();
}

PlayerProfile& LeagueOwner() {
    if (!PlayerProfile::Instance) throw std::logic_error("LeagueLevelUp needs a PlayerProfile");
    return *PlayerProfile::Instance;
}
}  // namespace

LeagueLevelUp& LeagueLevelUp::Build(engine::Transform& top) {
    // The popup's own title stays empty because titleText changes between the two uses.
    ui::Popup& popup = ui::Popup::Build(top, "LeagueLevelUp", Vec2(440, 460), "");
    engine::Transform& body = popup.body();
    LeagueLevelUp& level = popup.gameObject().AddComponent<LeagueLevelUp>();
    level.popup = &popup;
    level.titleText = &ui::Text(ui::Rect(body, "Title", Place::At(Vec2(0.5f, 1), Vec2(0, -24), Vec2(400, 60), Vec2(0.5f, 1))),
                                "Level Up!", 48, kSun);
    // The names slide through a window that clips them.
    engine::GameObject& window = ui::Rect(body, "LeagueWindow", Place::At(Vec2(0.5f), Vec2(0, 30), Vec2(400, 140)));
    window.AddComponent<engine::RectMask>();
    level.oldLeagueText = &ui::Text(ui::Rect(window.transform(), "OldLeague", Place::At(Vec2(0.5f, 0), Vec2(0, kRestY), Vec2(380, 90), Vec2(0.5f, 0))),
                                    "", 42, kWhite);
    level.newLeagueText = &ui::Text(ui::Rect(window.transform(), "NewLeague", Place::At(Vec2(0.5f, 0), Vec2(0, kNewLeagueStartY), Vec2(380, 90), Vec2(0.5f, 0))),
                                    "", 42, kSun);
    engine::GameObject& earnings = ui::Rect(body, "Earnings", Place::At(Vec2(0.5f, 0), Vec2(0, 130), Vec2(400, 44)));
    ui::Text(ui::Rect(earnings.transform(), "Caption", Place::At(Vec2(0.5f), Vec2(-60, 0), Vec2(260, 44))), "A WIN NOW PAYS", 24, kWhite);
    level.earningsText = &ui::Text(ui::Rect(earnings.transform(), "Coins", Place::At(Vec2(0.5f), Vec2(130, 0), Vec2(100, 44))), "", 30, kSun);
    // Groups the caption and the number, so both appear and disappear together.
    level.earningsRoot = &earnings;
    engine::Button& ok = ui::ChunkyButton(body, "OkButton", Vec2(0.5f, 0), Vec2(0, 56), Vec2(200, 72), "OK", ui::kGreenButton);
    ok.onClick.Subscribe([&level] { level.Hide(); });
    level.enableOnFinish = &ok.gameObject();
    return level;
}

void LeagueLevelUp::Start() {
    if (!popup || !oldLeagueText || !newLeagueText || !enableOnFinish || !earningsText || !earningsRoot || !titleText) {
        throw std::logic_error("LeagueLevelUp is missing one of its parts");
    }
    enableOnFinish->SetActive(false);
    // A Show that ran before Start has already opened the popup; closing it here would swallow
    // that climb.
    if (climbsShown_ == 0) popup->Close();
}

void LeagueLevelUp::PlaceTexts() {
    // Tweens end before the positions are set, otherwise a running slide would overwrite them on
    // its next step. The slides are keyed by the RectTransform and the growth by the game object,
    // hence three calls.
    engine::Tweens::Kill(&RectOf(*oldLeagueText));
    engine::Tweens::Kill(&RectOf(*newLeagueText));
    engine::Tweens::Kill(&newLeagueText->gameObject());  // its growth
    RectOf(*oldLeagueText).anchoredPosition.y = kRestY;
    RectOf(*newLeagueText).anchoredPosition.y = kNewLeagueStartY;
    // A finished climb leaves the new name at 1.25.
    newLeagueText->gameObject().transform().SetLocalScale(engine::Vec3(1));
}

void LeagueLevelUp::Show(const std::string& oldLeague, const std::string& newLeague) {
    // Counted first, as Start uses the count to tell whether a climb is already on show.
    ++climbsShown_;
    PlaceTexts();
    oldLeagueText->SetText(oldLeague);
    newLeagueText->SetText(newLeague);
    popup->Open();
    earningsRoot->SetActive(false);
    enableOnFinish->SetActive(false);
    // The old name rests for 1 s so it can be read, then leaves from second 1 to 2 while the new
    // one arrives.
    engine::Tweens::AnchorMoveY(RectOf(*oldLeagueText), kOldLeagueGoneY, 1)->SetDelay(1);
    // Local copies let the callback capture the two objects themselves rather than this component.
    engine::GameObject* finish = enableOnFinish;
    engine::GameObject* earnings = earningsRoot;
    engine::Tweens::AnchorMoveY(RectOf(*newLeagueText), kRestY, 1)->SetDelay(1).OnComplete([finish, earnings] {
        finish->SetActive(true);
        earnings->SetActive(true);
    });
    // The delay of 2 equals the slide's 1 s delay plus its 1 s run, so growth starts on arrival
    // and ends at 2.25 s. Change these times together.
    engine::Tweens::Scale(newLeagueText->gameObject().transform(), 1.25f, 0.25f)->SetDelay(2);
    // Set while earningsRoot is hidden, so the number is ready when the slide's callback reveals
    // it.
    earningsText->SetText(std::to_string(LeagueOwner().GetVictoryCoins()));
    // ShowInfo may have left "Current League" here.
    titleText->SetText("Level Up!");
}

void LeagueLevelUp::ShowInfo() {
    if (!LeagueManager::Instance) throw std::logic_error("LeagueLevelUp needs the league table");
    // After a climb the old name is still at -350, outside the window; this brings it back to the
    // resting place for the text set below.
    PlaceTexts();
    popup->Open();
    enableOnFinish->SetActive(true);  // the info has no animation to wait for: OK at once
    oldLeagueText->SetText(LeagueManager::Instance->GetCurrentLeagueName());
    // Only one name is wanted: the new label waits above the window and loses any text from an
    // earlier climb.
    newLeagueText->SetText("");
    earningsText->SetText(std::to_string(LeagueOwner().GetVictoryCoins()));
    earningsRoot->SetActive(true);
    titleText->SetText("Current League");
}

// Ends no tween itself; the next Show or ShowInfo does that through PlaceTexts.
void LeagueLevelUp::Hide() { popup->Close(); }

}  // namespace swingshot
