/*
 * Turns calls from the match into visible text and panels, and turns button presses into calls on
 * the match session. Awake checks the scene's references once, which is why the show and hide
 * methods use them without testing. Start then puts the HUD into its opening state. It also
 * answers, through a shared callback, whether a screen pixel lies under one of its panels, so
 * labels in the world can give way to them.
 */
#include "match/GameUI.h"

#include <algorithm>
#include <stdexcept>

#include "course/HiddenUnderHud.h"
#include "engine/core/Log.h"
#include "engine/loop/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "kit/HapticManager.h"
#include "match/GameManager.h"
#include "match/GameScene.h"
#include "match/InGameLeaderboard.h"
#include "progression/PlayerProfile.h"

namespace swingshot {

void GameUI::Awake() {
    // finalCountdownText is missing from the check on purpose: it is optional, and
    // MakeRoomForPanel tests it. The throw comes before any subscription, so a badly set up scene
    // leaves no handler behind.
    if (!continueButton || !playButton || !takeShotButton || !roundText || !remainingText || !placeText ||
        !spectatingText || !eliminatedContainer || !wonContainer || !menuContainer || !windContainer || !waitingText ||
        !crownsCount) {
        throw std::logic_error("GameUI: every button, text and panel must be set in the scene");
    }
    playClick_ = playButton->onClick.Subscribe([this] { Play(); });
    continueClick_ = continueButton->onClick.Subscribe([this] { Continue(); });
    HiddenUnderHud::coveredByHud = [this](const engine::Vec2& pixel) { return CoversPixel(pixel); };
}

void GameUI::OnDestroy() {
    if (playButton) playButton->onClick.Unsubscribe(playClick_);
    if (continueButton) continueButton->onClick.Unsubscribe(continueClick_);
    // The callback captured this object, so it must not stay installed once the HUD is gone.
    HiddenUnderHud::coveredByHud = nullptr;
}

namespace {

bool RectCovers(const engine::GameObject* object, const engine::Vec2& pixel) {
    if (!object || !object->activeInHierarchy()) return false;
    const auto* rect = object->GetComponent<engine::RectTransform>();
    if (!rect) return false;
    const engine::Rect r = rect->rect();
    const engine::Mat4 m = rect->LocalToScreen();
    // Two opposite corners are enough for an upright panel. Which one ends up smaller on screen
    // depends on the transform, for instance when y is flipped, hence the min and max below.
    // Pixels exactly on the edge count as covered.
    const engine::Vec4 a = m * engine::Vec4(r.min, 0, 1), b = m * engine::Vec4(r.max(), 0, 1);
    return pixel.x >= std::min(a.x, b.x) && pixel.x <= std::max(a.x, b.x) && pixel.y >= std::min(a.y, b.y) &&
           pixel.y <= std::max(a.y, b.y);
}

}  // namespace

bool GameUI::CoversPixel(const engine::Vec2& pixel) const {
    // The leaderboard is optional: without an instance or its container, board is null and
    // RectCovers reports false. Inactive panels cover nothing either.
    const engine::GameObject* board = InGameLeaderboard::Instance && InGameLeaderboard::Instance->container
                                          ? &InGameLeaderboard::Instance->container->gameObject()
                                          : nullptr;
    return RectCovers(board, pixel) || RectCovers(eliminatedContainer, pixel) || RectCovers(wonContainer, pixel) ||
           (continueButton && RectCovers(&continueButton->gameObject(), pixel));
}

void GameUI::Start() {
    HideTakeShotButton();
    HideContinueButton();
    // Play stays hidden until the camera's overview calls ShowPlayButton.
    HidePlayButton();
    HideWind();
    HideRoundText();
    HideWaitingText();
    crownsCount->SetText(std::to_string(PlayerProfile::Instance ? PlayerProfile::Instance->wins() : 0));
}

void GameUI::SetShown(engine::GameObject* object, bool shown) { object->SetActive(shown); }

void GameUI::ShowTakeShotButton() { SetShown(&takeShotButton->gameObject(), true); }
void GameUI::HideTakeShotButton() { SetShown(&takeShotButton->gameObject(), false); }
void GameUI::ShowContinueButton() { SetShown(&continueButton->gameObject(), true); }
void GameUI::HideContinueButton() { SetShown(&continueButton->gameObject(), false); }
void GameUI::ShowPlayButton() { SetShown(&playButton->gameObject(), true); }
void GameUI::HidePlayButton() { SetShown(&playButton->gameObject(), false); }

void GameUI::ShowRoundText(const std::string& text) {
    roundText->SetText(text);
    SetShown(&roundText->gameObject(), true);
}

void GameUI::HideRoundText() { SetShown(&roundText->gameObject(), false); }

std::string GameUI::RemainingText(int remaining) {
    // Exactly 1 is special; 0 still reads "0剩余" and 8 reads "8剩余".
    if (remaining == 1) return "WINNER";
    return std::to_string(remaining) + "剩余";
}

std::string GameUI::PlaceText(int place) {
    switch (place) {
        case 1: return "1st";
        case 2: return "2nd";
        case 3: return "3rd";
        default: return std::to_string(place) + "th";
    }
}

void GameUI::SetRemaining(int remaining) { remainingText->SetText(RemainingText(remaining)); }
void GameUI::SetRemainingText(const std::string& text) { remainingText->SetText(text); }

void GameUI::ShowEliminated(int place) {
    placeText->SetText(PlaceText(place));
    // Text and layout are settled before the panel is switched on, so it never shows an old place
    // or position.
    MakeRoomForPanel(*eliminatedContainer);
    SetShown(eliminatedContainer, true);
}

void GameUI::ShowWon() {
    MakeRoomForPanel(*wonContainer);
    SetShown(wonContainer, true);
}

void GameUI::MakeRoomForPanel(engine::GameObject& panel) {
    // Canvas units on the 540 × 960 layout: the leaderboard holds the left 200, the top bar the top 110.
    constexpr float kPanelScale = 0.74f;
    // From the centre of the 540-wide layout, x = 102 puts the panel's middle at 270 + 102 = 372,
    // leaving 172 to the leaderboard's edge at 200 and 168 to the right border. At scale 0.74 a
    // panel up to about 454 units wide fits. The values are absolute, so calling this again
    // changes nothing.
    if (auto* rect = panel.GetComponent<engine::RectTransform>()) {
        rect->SetAnchor(engine::Vec2(0.5f, 0.5f));
        rect->anchoredPosition = engine::Vec2(102, 240);
    }
    panel.transform().SetLocalScale(engine::Vec3(kPanelScale, kPanelScale, 1));
    if (finalCountdownText) {
        if (auto* rect = finalCountdownText->gameObject().GetComponent<engine::RectTransform>()) {
            rect->SetAnchor(engine::Vec2(0.5f, 0.5f));
            rect->anchoredPosition = engine::Vec2(120, -20);
        }
        finalCountdownText->fontSize = 110;
    }
}
void GameUI::SetSpectatingName(const std::string& playerName) { spectatingText->SetText(" " + playerName); }
void GameUI::ShowWind() { SetShown(windContainer, true); }
void GameUI::HideWind() { SetShown(windContainer, false); }
void GameUI::ShowWaitingText() { SetShown(&waitingText->gameObject(), true); }
void GameUI::HideWaitingText() { SetShown(&waitingText->gameObject(), false); }

void GameUI::Play() {
    engine::Log::Info("HUD: Play");
    SetShown(menuContainer, false);
    // Play needs a session to start; the tutorial's scene has none.
    if (!GameManager::Instance) throw std::logic_error("GameUI: Play pressed in a scene without a match session");
    GameManager::Instance->Play();
    HapticManager::Medium();
}

void GameUI::Continue() {
    engine::Log::Info("HUD: Continue");
    // With a session the match decides what follows. Without one, as in the tutorial, the match
    // scene is loaded directly.
    if (GameManager::Instance)
        GameManager::Instance->Continue();
    else
        engine::Engine::Current().scenes().LoadScene(kGameSceneName);
    HapticManager::Medium();
}

}  // namespace swingshot
